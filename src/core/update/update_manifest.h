#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace brixo {

// The update server's description of the newest release ("version.json"). An immutable value: the reader
// makes it and nothing changes it.
class UpdateManifest {
public:
    using TextMap = QMap<QString, QString>;

    // The only platform the installers are made for.
    static constexpr auto currentPlatform = "windows";

    UpdateManifest(QString latestVersion, TextMap releaseNotes, TextMap downloadUrls, TextMap sha256,
                   std::optional<QString> publishedAt, bool mandatory);

    // Fails with UpdateFormatError when the text is not JSON or its top level is not an object, and with
    // UpdateTypeError when a field has the wrong type.
    [[nodiscard]] static UpdateManifest parse(const QByteArray& text);
    [[nodiscard]] static UpdateManifest fromJson(const nlohmann::ordered_json& json);
    // The six keys in a fixed order; an absent publication date is written as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& latestVersion() const { return m_latestVersion; }
    [[nodiscard]] const TextMap& releaseNotes() const { return m_releaseNotes; }
    [[nodiscard]] const TextMap& downloadUrls() const { return m_downloadUrls; }
    [[nodiscard]] const TextMap& sha256() const { return m_sha256; }
    [[nodiscard]] const std::optional<QString>& publishedAt() const { return m_publishedAt; }
    [[nodiscard]] bool mandatory() const { return m_mandatory; }

    // Fails with UpdateStateError when the platform has no address, or an empty one.
    [[nodiscard]] QString downloadUrlFor(const QString& platform) const;
    [[nodiscard]] QString downloadUrlForCurrentPlatform() const;
    // Empty when the platform has none.
    [[nodiscard]] QString sha256For(const QString& platform) const;
    [[nodiscard]] QString sha256ForCurrentPlatform() const;
    // The notes of the language, else the Spanish ones, else empty. An empty entry is still an entry.
    [[nodiscard]] QString releaseNotesFor(const QString& languageCode) const;
    [[nodiscard]] bool hasReleaseNotes() const { return !m_releaseNotes.isEmpty(); }
    // Semantic versions, build metadata ignored; equal versions are not newer.
    [[nodiscard]] bool isNewerThan(const QString& currentVersion) const;

    // For the logs: the record name and its six fields.
    [[nodiscard]] QString toString() const;

    friend bool operator==(const UpdateManifest&, const UpdateManifest&) = default;

private:
    QString m_latestVersion;
    TextMap m_releaseNotes;
    TextMap m_downloadUrls;
    TextMap m_sha256;
    std::optional<QString> m_publishedAt;
    bool m_mandatory = false;
};

[[nodiscard]] size_t qHash(const UpdateManifest& manifest, size_t seed = 0);

} // namespace brixo
