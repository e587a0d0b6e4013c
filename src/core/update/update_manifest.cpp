/*
 * Turns the manifest text into an UpdateManifest and answers the updater's questions about it.
 * parse reads the text and hands an object to fromJson, which checks the field types and builds
 * the value; toJson writes the same six keys back. Only the version is required: other fields that
 * are absent or null become empty, none or false. Versions stay strings and are split into three
 * numbers and optional pre-release identifiers only when two of them are compared.
 */
#include "core/update/update_manifest.h"

#include "core/l10n/l10n.h"
#include "core/update/update_errors.h"
#include "data/records/json_reader.h"

#include <QHashFunctions>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace brixo {

namespace {

using Json = nlohmann::ordered_json;

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// One entry that isn't a string, null included, rejects the whole map instead of being skipped.
UpdateManifest::TextMap readTextMap(const Json& json, const char* key) {
    UpdateManifest::TextMap map;
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return map;
    if (!found->is_object())
        throw UpdateTypeError(QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key)));
    for (const auto& [entryKey, value] : found->items()) {
        if (!value.is_string())
            throw UpdateTypeError(
                QStringLiteral("\"%1\".\"%2\" is not a string").arg(QLatin1String(key), fromUtf8(entryKey)));
        map.insert(fromUtf8(entryKey), fromUtf8(value.get<std::string>()));
    }
    return map;
}

Json writeTextMap(const UpdateManifest::TextMap& map) {
    Json json = Json::object();
    for (auto entry = map.begin(); entry != map.end(); ++entry)
        json[entry.key().toStdString()] = entry.value().toStdString();
    return json;
}

QString textMapString(const UpdateManifest::TextMap& map) {
    QStringList entries;
    for (auto entry = map.begin(); entry != map.end(); ++entry)
        entries << entry.key() + QStringLiteral(": ") + entry.value();
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

struct Semver {
    int major = 0;
    int minor = 0;
    int patch = 0;
    std::optional<QStringList> preRelease;
};

// Splits "1.4.2-beta.1+77" into 1, 4, 2 and the identifiers "beta" and "1". Numbers that are
// missing stay 0, so "1.4" equals "1.4.0", and a fourth number is ignored.
Semver parseFullSemver(const QString& version) {
    // The build part has to go first, because it may hold a dash that would otherwise start a
    // pre-release: "1.0.0+a-b" has none.
    const QString withoutBuild = version.section(QLatin1Char('+'), 0, 0);
    Semver parsed;
    QString core = withoutBuild;
    const qsizetype dash = withoutBuild.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        core = withoutBuild.left(dash);
        parsed.preRelease = withoutBuild.mid(dash + 1).split(QLatin1Char('.'));
    }
    const QStringList pieces = core.split(QLatin1Char('.'));
    int* numbers[] = {&parsed.major, &parsed.minor, &parsed.patch};
    for (qsizetype i = 0; i < 3 && i < pieces.size(); ++i)
        *numbers[i] = pieces[i].toInt(); // 0 when it isn't an integer
    return parsed;
}

// Two numbers compare by value, so 2 comes before 10, which text order would reverse. A number
// comes before a text, so "1" is lower than "beta".
int compareIdentifiers(const QString& a, const QString& b) {
    bool aNumeric = false;
    bool bNumeric = false;
    const qlonglong aNumber = a.toLongLong(&aNumeric);
    const qlonglong bNumber = b.toLongLong(&bNumeric);
    if (aNumeric && bNumeric)
        return aNumber < bNumber ? -1 : (aNumber > bNumber ? 1 : 0);
    if (aNumeric != bNumeric)
        return aNumeric ? -1 : 1;
    return a.compare(b); // by character code
}

// Negative, zero or positive, as aText is lower than, equal to or higher than bText. The first
// differing number decides: 1.10.0 is above 1.9.5 because 10 is above 9.
int compareSemver(const QString& aText, const QString& bText) {
    const Semver a = parseFullSemver(aText);
    const Semver b = parseFullSemver(bText);
    for (const auto& [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}}) {
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal numbers a release outranks its own pre-releases: 2.0.0 is above 2.0.0-rc.1. Two
    // plain releases are equal.
    if (!a.preRelease || !b.preRelease)
        return a.preRelease.has_value() == b.preRelease.has_value() ? 0 : (a.preRelease ? -1 : 1);
    const QStringList& aIds = *a.preRelease;
    const QStringList& bIds = *b.preRelease;
    // The first differing identifier decides, and a list that runs out first is the lower one:
    // alpha is below alpha.1, which is below alpha.2.
    for (qsizetype i = 0; i < std::max(aIds.size(), bIds.size()); ++i) {
        if (i >= aIds.size())
            return -1;
        if (i >= bIds.size())
            return 1;
        if (const int order = compareIdentifiers(aIds[i], bIds[i]); order != 0)
            return order;
    }
    return 0;
}

} // namespace

UpdateManifest::UpdateManifest(QString latestVersion, TextMap releaseNotes, TextMap downloadUrls,
                               TextMap sha256, std::optional<QString> publishedAt, bool mandatory)
    : m_latestVersion(std::move(latestVersion))
    , m_releaseNotes(std::move(releaseNotes))
    , m_downloadUrls(std::move(downloadUrls))
    , m_sha256(std::move(sha256))
    , m_publishedAt(std::move(publishedAt))
    , m_mandatory(mandatory) {}

UpdateManifest UpdateManifest::parse(const QByteArray& text) {
    Json json;
    // Both kinds of exception leave a null value, so the single object check below reports broken
    // text, exceeded limits and a top-level array with the same error.
    try {
        json = readJson(std::string_view(text.constData(), std::size_t(text.size())));
    } catch (const Json::exception&) {
        json = nullptr;
    } catch (const JsonLimitError&) {
        json = nullptr;
    }
    if (!json.is_object())
        throw UpdateFormatError(currentL10n().sManifestJsonNoEsUnObjetoValido());
    return fromJson(json);
}

// Looks up its six keys and ignores others, so extra fields in the manifest do no harm.
UpdateManifest UpdateManifest::fromJson(const Json& json) {
    const auto version = json.find("latestVersion");
    if (version == json.end() || !version->is_string())
        throw UpdateTypeError(QStringLiteral("\"latestVersion\" is not a string"));
    std::optional<QString> publishedAt;
    if (const auto date = json.find("publishedAt"); date != json.end() && !date->is_null()) {
        if (!date->is_string())
            throw UpdateTypeError(QStringLiteral("\"publishedAt\" is not a string"));
        publishedAt = fromUtf8(date->get<std::string>());
    }
    bool mandatory = false;
    if (const auto flag = json.find("mandatory"); flag != json.end() && !flag->is_null()) {
        if (!flag->is_boolean())
            throw UpdateTypeError(QStringLiteral("\"mandatory\" is not a boolean"));
        mandatory = flag->get<bool>();
    }
    return UpdateManifest(fromUtf8(version->get<std::string>()), readTextMap(json, "releaseNotes"),
                          readTextMap(json, "downloadUrls"), readTextMap(json, "sha256"),
                          std::move(publishedAt), mandatory);
}

Json UpdateManifest::toJson() const {
    // An ordered_json keeps the order of insertion, so the order of these assignments is the order
    // of the keys in the written text.
    Json json = Json::object();
    json["latestVersion"] = m_latestVersion.toStdString();
    json["releaseNotes"] = writeTextMap(m_releaseNotes);
    json["downloadUrls"] = writeTextMap(m_downloadUrls);
    json["sha256"] = writeTextMap(m_sha256);
    json["publishedAt"] = m_publishedAt ? Json(m_publishedAt->toStdString()) : Json(nullptr);
    json["mandatory"] = m_mandatory;
    return json;
}

QString UpdateManifest::downloadUrlFor(const QString& platform) const {
    // value() gives an empty string for an unknown platform, so one check covers both a missing
    // and an empty address.
    const QString url = m_downloadUrls.value(platform);
    if (url.isEmpty())
        throw UpdateStateError(QStringLiteral("No hay URL de descarga para la plataforma ") + platform);
    return url;
}

QString UpdateManifest::downloadUrlForCurrentPlatform() const {
    return downloadUrlFor(QLatin1String(currentPlatform));
}

// Unlike a missing address, a missing digest does not throw; the caller has to decide what an
// empty one means.
QString UpdateManifest::sha256For(const QString& platform) const {
    return m_sha256.value(platform);
}

QString UpdateManifest::sha256ForCurrentPlatform() const {
    return sha256For(QLatin1String(currentPlatform));
}

QString UpdateManifest::releaseNotesFor(const QString& languageCode) const {
    // Uses find() because value() could not tell an empty entry from a missing one, and only a
    // missing one falls back to Spanish.
    if (const auto notes = m_releaseNotes.find(languageCode); notes != m_releaseNotes.end())
        return notes.value();
    return m_releaseNotes.value(QStringLiteral("es"));
}

bool UpdateManifest::isNewerThan(const QString& currentVersion) const {
    return compareSemver(m_latestVersion, currentVersion) > 0;
}

QString UpdateManifest::toString() const {
    // The arg() overload with several arguments replaces the markers in one pass, so a "%2" inside
    // the release notes or an address is not taken for a marker.
    return QStringLiteral("UpdateManifest(latestVersion: %1, releaseNotes: %2, downloadUrls: %3, sha256: %4, "
                          "publishedAt: %5, mandatory: %6)")
        .arg(m_latestVersion, textMapString(m_releaseNotes), textMapString(m_downloadUrls),
             textMapString(m_sha256), m_publishedAt.value_or(QStringLiteral("null")),
             m_mandatory ? QStringLiteral("true") : QStringLiteral("false"));
}

// Covers the fields operator== compares, so equal manifests get equal hashes. A field added to the
// class has to keep that true.
size_t qHash(const UpdateManifest& manifest, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, manifest.latestVersion());
    for (const auto* map : {&manifest.releaseNotes(), &manifest.downloadUrls(), &manifest.sha256()}) {
        for (auto entry = map->begin(); entry != map->end(); ++entry)
            seed = combine(combine(seed, entry.key()), entry.value());
        // The size marks where a map ends, so moving an entry from the end of one map to the start
        // of the next changes what is hashed.
        seed = combine(seed, map->size());
    }
    // Tells an absent date from an empty one, which the next line hashes alike.
    seed = combine(seed, manifest.publishedAt().has_value());
    seed = combine(seed, manifest.publishedAt().value_or(QString()));
    return combine(seed, manifest.mandatory());
}

} // namespace brixo
