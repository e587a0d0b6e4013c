/*
 * Collects the demo pictures over the network, treating every picture as optional: one that can't
 * be had is left out of the result. The lead images of all catalogue names are looked up first, in
 * groups; then the portrait and catalogue jobs run in batches through one fetcher, which tries its
 * sources in turn. The jobs share that fetcher's failure count, so an unreachable network ends the
 * run early, as does the time limit checked between batches.
 */
#include "features/demo_data/mock_photo_fetcher.h"

#include "core/services/timer_durations.h"
#include "features/demo_data/demo_catalogue.h"
#include "features/demo_data/photo_tables.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace brixo {

namespace {

// The MediaWiki API takes at most 50 titles in one query from ordinary clients.
constexpr std::size_t titlesPerLookup = 50;
// Bounds the walk along aliases, so that titles pointing at each other can't loop forever.
constexpr int aliasSteps = 4;
constexpr qsizetype smallestPicture = 400;
constexpr std::size_t batchSize = 16;
constexpr int portraits = 10;
constexpr int portraitCount = 70;

// The awaiting coroutine may be resumed from inside the reply's own finished signal, where
// deleting the reply directly would pull it from under its emitter; the event loop deletes it
// later.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Replaces the endpoint's path; its own query stays when none is given.
QUrl withPath(QUrl endpoint, const QString& path, const QString& query = {}) {
    endpoint.setPath(path);
    if (!query.isEmpty())
        endpoint.setQuery(query);
    return endpoint;
}

// Applied to each title on its own, before the titles are joined: a "&" inside a title would
// otherwise end the parameter, and the "|" between titles must stay a separator.
QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Both lists go into one map, so a title that was first normalized and then redirected is followed
// step by step through the same lookup. A list absent from the answer counts as empty.
QHash<QString, QString> aliases(const QJsonObject& query) {
    QHash<QString, QString> map;
    for (const char* list : {"normalized", "redirects"}) {
        for (const QJsonValue& entry : query.value(QLatin1String(list)).toArray()) {
            const QJsonObject alias = entry.toObject();
            map.insert(alias.value(QLatin1String("from")).toString(),
                       alias.value(QLatin1String("to")).toString());
        }
    }
    return map;
}

// Picture address by final page title, the one left after normalizing and redirects; pages without
// a thumbnail are left out.
QHash<QString, QString> pictures(const QJsonObject& query) {
    QHash<QString, QString> map;
    for (const QJsonValue& entry : query.value(QLatin1String("pages")).toArray()) {
        const QJsonObject page = entry.toObject();
        if (page.contains(QLatin1String("thumbnail")))
            map.insert(
                page.value(QLatin1String("title")).toString(),
                page.value(QLatin1String("thumbnail")).toObject().value(QLatin1String("source")).toString());
    }
    return map;
}

// One download of the list: a portrait by index, or a catalogue picture by name.
struct PhotoJob {
    QString key;
    QString name;
    int portrait = -1;
};

// The order matters when a run is cut short: portraits come first, then ingredients, then
// products. The key prefixes keep an ingredient and a product of the same name apart.
std::vector<PhotoJob> photoJobs() {
    std::vector<PhotoJob> jobs;
    for (int index = 0; index < portraits; ++index)
        jobs.push_back(PhotoJob{QStringLiteral("avatar:") + QString::number(index), {}, index});
    for (const IngredientRow& row : ingredientRows())
        jobs.push_back(
            PhotoJob{QStringLiteral("ing:") + QString::fromUtf8(row.name), QString::fromUtf8(row.name)});
    for (const ProductRow& row : productRows())
        jobs.push_back(
            PhotoJob{QStringLiteral("prod:") + QString::fromUtf8(row.name), QString::fromUtf8(row.name)});
    return jobs;
}

// The job is taken by value, so the coroutine's frame owns its strings across the awaits.
QCoro::Task<std::optional<QByteArray>> runJob(MockPhotoFetcher& fetcher, PhotoJob job) {
    // Each call is made before it is awaited: GCC 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<std::optional<QByteArray>> pending =
        job.portrait >= 0 ? fetcher.avatar(job.portrait) : fetcher.photo(job.name);
    co_return co_await std::move(pending);
}

} // namespace

// Reports failure in the reply instead of throwing. Requests go round the managers in turn.
QCoro::Task<PhotoNetwork::Reply> PhotoNetwork::get(QUrl address) {
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(userAgent));
    QNetworkAccessManager& manager = m_managers.at(m_next++ % m_managers.size());
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(manager.get(request));
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    // The abort waits for the event loop: aborting inside the timer's signal would resume this frame there.
    QObject::connect(&limit, &QTimer::timeout, reply.get(), [&timedOut, raw = reply.get()] {
        timedOut = true;
        QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    limit.start(timerDurations().mockPhotoRequest);
    // A reply that has already finished won't emit the signal again, and awaiting it would never
    // end.
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Errors below 100 are those of the connection itself; the others come with an HTTP answer.
    result.failed = timedOut || !status.isValid() || (error != QNetworkReply::NoError && error < 100);
    // A 404 is Qt error 203 and carries a status, so it counts as an answer with status 404; a
    // refused connection is error 1 and has failed. A failed reply keeps its default status and
    // body.
    if (!result.failed) {
        result.status = status.toInt();
        result.body = reply->readAll();
    }
    co_return result;
}

// Takes pairs of catalogue name and page title, and keys the result by catalogue name. With 120
// titles it asks for 0 to 49, 50 to 99 and 100 to 119; a group that fails or isn't readable JSON
// ends the lookup, and the pictures found so far are still returned.
QCoro::Task<QHash<QString, QUrl>> fetchWikiLeadImages(PhotoNetwork& network, QUrl encyclopedia,
                                                      std::vector<std::pair<QString, QString>> titles) {
    QHash<QString, QUrl> found;
    for (std::size_t first = 0; first < titles.size(); first += titlesPerLookup) {
        const std::size_t end = std::min(titles.size(), first + titlesPerLookup);
        QStringList group;
        for (std::size_t i = first; i < end; ++i)
            group << encoded(titles[i].second);
        const QUrl address =
            withPath(encyclopedia, QStringLiteral("/w/api.php"),
                     QStringLiteral("action=query&format=json&formatversion=2&prop=pageimages&pithumbsize=400"
                                    "&redirects=1&titles=") +
                         group.join(QLatin1Char('|')));
        QCoro::Task<PhotoNetwork::Reply> pending = network.get(address);
        const PhotoNetwork::Reply reply = co_await std::move(pending);
        if (reply.failed || reply.status != 200)
            co_return found;
        const QJsonDocument document = QJsonDocument::fromJson(reply.body);
        if (!document.isObject())
            co_return found;
        const QJsonObject query = document.object().value(QLatin1String("query")).toObject();
        const QHash<QString, QString> aliasOf = aliases(query);
        const QHash<QString, QString> pictureOf = pictures(query);
        // The answer names pages by their final title, so each requested title is walked through
        // the aliases before its picture is looked up.
        for (std::size_t i = first; i < end; ++i) {
            QString title = titles[i].second;
            for (int step = 0; step < aliasSteps && aliasOf.contains(title); ++step)
                title = aliasOf.value(title);
            if (pictureOf.contains(title))
                found.insert(titles[i].first, QUrl(pictureOf.value(title)));
        }
    }
    co_return found;
}

// Tries the ingredient image, then the media file, then the lead image, each only while there is
// no picture yet; a name missing from a table skips that source. The disabled flag is read once,
// on entry.
QCoro::Task<std::optional<QByteArray>> MockPhotoFetcher::photo(QString name) {
    if (m_disabled)
        co_return std::nullopt;
    std::optional<QByteArray> picture;
    if (const auto slug = photoImageSlugs().constFind(name); slug != photoImageSlugs().constEnd()) {
        const QUrl address = withPath(m_endpoints.ingredientImages, QStringLiteral("/ingredients_250x250/") +
                                                                        *slug + QStringLiteral(".jpg"));
        QCoro::Task<std::optional<QByteArray>> pending = tryGet(address);
        picture = co_await std::move(pending);
    }
    if (!picture) {
        if (const auto file = photoMediaFiles().constFind(name); file != photoMediaFiles().constEnd()) {
            QUrl address = m_endpoints.media;
            address.setPath(QStringLiteral("/wiki/Special:FilePath/") + *file);
            address.setQuery(QStringLiteral("width=400"));
            QCoro::Task<std::optional<QByteArray>> pending = tryGet(address);
            picture = co_await std::move(pending);
        }
    }
    if (!picture) {
        const auto lead = m_leadImages.constFind(name);
        // Without a lead image the empty address makes tryGet return at once, without a request
        // and without counting a failure.
        const std::optional<QUrl> address =
            lead == m_leadImages.constEnd() ? std::nullopt : std::optional(*lead);
        QCoro::Task<std::optional<QByteArray>> pending = tryGet(address);
        picture = co_await std::move(pending);
    }
    co_return picture;
}

// Image numbers start at 1 and wrap after 70: index 0 asks for 1, index 9 for 10, index 70 for 1
// again.
QCoro::Task<std::optional<QByteArray>> MockPhotoFetcher::avatar(int index) {
    if (m_disabled)
        co_return std::nullopt;
    const QUrl address = withPath(m_endpoints.avatars, QStringLiteral("/300"),
                                  QStringLiteral("img=") + QString::number(index % portraitCount + 1));
    QCoro::Task<std::optional<QByteArray>> pending = tryGet(address);
    co_return co_await std::move(pending);
}

// Only failed requests count towards disabling the fetcher: the third one without an accepted
// picture in between does it, and nothing here enables it again. A status other than 200, or a
// body of 400 bytes or less, gives no picture but leaves the count as it is.
QCoro::Task<std::optional<QByteArray>> MockPhotoFetcher::tryGet(std::optional<QUrl> address) {
    if (!address)
        co_return std::nullopt;
    QCoro::Task<PhotoNetwork::Reply> pending = m_network.get(*address);
    const PhotoNetwork::Reply reply = co_await std::move(pending);
    if (reply.failed) {
        if (++m_failures > 2)
            m_disabled = true;
        co_return std::nullopt;
    }
    if (reply.status != 200 || reply.body.size() <= smallestPicture)
        co_return std::nullopt;
    m_failures = 0;
    co_return reply.body;
}

QCoro::Task<MockPhotos> fetchMockPhotos(PhotoEndpoints endpoints) {
    PhotoNetwork network;
    std::vector<std::pair<QString, QString>> titles;
    const auto addTitle = [&titles](const char* utf8) {
        const QString name = QString::fromUtf8(utf8);
        titles.emplace_back(name, photoTitleOverrides().value(name, name));
    };
    for (const IngredientRow& row : ingredientRows())
        addTitle(row.name);
    for (const ProductRow& row : productRows())
        addTitle(row.name);
    QCoro::Task<QHash<QString, QUrl>> lookup = fetchWikiLeadImages(network, endpoints.encyclopedia, titles);
    QHash<QString, QUrl> leadImages = co_await std::move(lookup);

    // Started after the title lookup, so the limit covers the batches alone.
    QElapsedTimer stopwatch;
    stopwatch.start();
    // The endpoints are moved from here, so the lookup above has to take its address first.
    MockPhotoFetcher fetcher(network, std::move(endpoints), std::move(leadImages));
    const std::vector<PhotoJob> jobs = photoJobs();
    MockPhotos photos;
    // Both limits are checked only between batches: a batch that has started is awaited to its
    // end, and the pictures collected by then are kept.
    for (std::size_t first = 0; first < jobs.size(); first += batchSize) {
        if (fetcher.disabled() ||
            std::chrono::milliseconds(stopwatch.elapsed()) >= timerDurations().mockPhotoBatches)
            break;
        const std::size_t end = std::min(jobs.size(), first + batchSize);
        // QCoro tasks start when they are created, so filling this list sets the whole batch going
        // at once.
        std::vector<QCoro::Task<std::optional<QByteArray>>> running;
        for (std::size_t i = first; i < end; ++i)
            running.push_back(runJob(fetcher, jobs[i]));
        // Awaited in list order, not in order of arrival, so the pictures are stored in the order
        // of the jobs.
        for (std::size_t i = first; i < end; ++i) {
            std::optional<QByteArray> picture = co_await std::move(running[i - first]);
            if (!picture)
                continue;
            // Portraits close up over a missing one: when portrait 3 fails, portrait 4 takes
            // position 3.
            if (jobs[i].portrait >= 0)
                photos.avatars.append(*picture);
            else
                photos.byKey[jobs[i].key].append(*picture);
        }
    }
    co_return photos;
}

} // namespace brixo
