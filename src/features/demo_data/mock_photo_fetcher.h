#pragma once

#include "features/demo_data/demo_data_config.h"
#include "features/demo_data/mock_photos.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

// The GETs of one picture download, each with the generator's User-Agent and the request time limit.
// Requests go round three managers: one manager opens at most six connections to a host, and a batch
// keeps sixteen requests in flight.
class PhotoNetwork {
public:
    struct Reply {
        // No HTTP answer: a time-out, a refused or failed connection, an address that cannot be fetched.
        bool failed = false;
        int status = 0;
        QByteArray body;
    };

    static constexpr const char* userAgent = "BrixoPOS/1.0 (mock data generator)";

    [[nodiscard]] QCoro::Task<Reply> get(QUrl address);

private:
    std::array<QNetworkAccessManager, 3> m_managers;
    std::size_t m_next = 0;
};

// The catalogue name to picture address found for each (name, article title) pair, asking 50 titles at a
// time; a reply other than 200, or any failure, ends the lookup with what it found so far.
[[nodiscard]] QCoro::Task<QHash<QString, QUrl>>
fetchWikiLeadImages(PhotoNetwork& network, QUrl encyclopedia,
                    std::vector<std::pair<QString, QString>> titles);

// The download state of one run: three failures without a success between them switch it off.
class MockPhotoFetcher {
public:
    MockPhotoFetcher(PhotoNetwork& network, PhotoEndpoints endpoints, QHash<QString, QUrl> leadImages)
        : m_network(network)
        , m_endpoints(std::move(endpoints))
        , m_leadImages(std::move(leadImages)) {}

    // The name's picture from its image slug, else its media file, else its encyclopedia lead image.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> photo(QString name);
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> avatar(int index);
    // A 200 answer of more than 400 bytes; an answer otherwise is passed over, a failure counted.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> tryGet(std::optional<QUrl> address);

    [[nodiscard]] bool disabled() const { return m_disabled; }

private:
    PhotoNetwork& m_network;
    PhotoEndpoints m_endpoints;
    QHash<QString, QUrl> m_leadImages;
    bool m_disabled = false;
    int m_failures = 0;
};

// The catalogue's lead images, then up to 127 pictures (ten portraits, the ingredients, the products) in
// batches of 16 started within the batch time. Never fails: what is not downloaded is left out.
[[nodiscard]] QCoro::Task<MockPhotos> fetchMockPhotos(PhotoEndpoints endpoints);

} // namespace brixo
