/*
 * Checks the update manifest from its JSON text to the decisions taken from it. Texts are parsed
 * into manifests, or fail with one of two kinds of error; a parsed manifest is then written back,
 * asked for notes and download addresses, or compared by version. The version tests build
 * manifests directly, without JSON, and run each pair in both directions.
 */
#include "core/update/update_errors.h"
#include "core/update/update_manifest.h"

#include <QHash>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo {
namespace {

UpdateManifest parsed(const char* text) {
    return UpdateManifest::parse(QByteArray(text));
}

TEST(UpdateManifestTest, MinimalManifestReadsWithDefaults) {
    // The version is the one key given; each of the others may be missing and then has an empty,
    // absent or false value.
    const UpdateManifest manifest = parsed(R"({"latestVersion":"1.4.2"})");
    EXPECT_EQ(manifest.latestVersion(), QStringLiteral("1.4.2"));
    EXPECT_TRUE(manifest.releaseNotes().isEmpty());
    EXPECT_TRUE(manifest.downloadUrls().isEmpty());
    EXPECT_TRUE(manifest.sha256().isEmpty());
    EXPECT_FALSE(manifest.hasReleaseNotes());
    EXPECT_EQ(manifest.sha256ForCurrentPlatform(), QString());
    EXPECT_FALSE(manifest.publishedAt().has_value());
    EXPECT_FALSE(manifest.mandatory());
}

TEST(UpdateManifestTest, NullMandatoryIsFalseAndUnknownKeysAreIgnored) {
    const UpdateManifest manifest =
        parsed(R"({"latestVersion":"2.0.0","mandatory":null,"channel":"beta","publishedAt":null})");
    EXPECT_FALSE(manifest.mandatory());
    EXPECT_FALSE(manifest.publishedAt().has_value());
    // Equality with the minimal manifest shows that the unknown key leaves no trace and that null
    // means the same as a missing key.
    EXPECT_EQ(manifest, parsed(R"({"latestVersion":"2.0.0"})"));
}

// Format means that the text is not JSON or its top level is not an object; Type means an object
// with a field missing or of the wrong type.
enum class Failure { Format, Type };

struct BadManifest {
    const char* text;
    Failure failure;
};

class BadManifestTest : public testing::TestWithParam<BadManifest> {};

TEST_P(BadManifestTest, FailsWithItsKindOfError) {
    const BadManifest& row = GetParam();
    // The parse has to throw: reaching FAIL ends the test as failed, and the handler that runs
    // must be the one the row names.
    try {
        (void)parsed(row.text);
        FAIL() << "read " << row.text;
    } catch (const UpdateFormatError& error) {
        EXPECT_EQ(row.failure, Failure::Format) << row.text;
        EXPECT_EQ(error.message(), QStringLiteral("Manifest JSON no es un objeto válido"));
    } catch (const UpdateTypeError&) {
        EXPECT_EQ(row.failure, Failure::Type) << row.text;
    }
}

// An array fails as a format error even when it holds a good manifest. An object without
// latestVersion is a type error, just like one whose version is a number.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadManifestTest,
    testing::Values(BadManifest{R"([{"latestVersion":"1.0.0"}])", Failure::Format},
                    BadManifest{"{", Failure::Format}, BadManifest{"", Failure::Format},
                    BadManifest{R"("1.0.0")", Failure::Format},
                    BadManifest{R"({"releaseNotes":{}})", Failure::Type},
                    BadManifest{R"({"latestVersion":142})", Failure::Type},
                    BadManifest{R"({"latestVersion":"1.0.0","sha256":{"windows":1}})", Failure::Type},
                    BadManifest{R"({"latestVersion":"1.0.0","downloadUrls":[]})", Failure::Type},
                    BadManifest{R"({"latestVersion":"1.0.0","mandatory":"yes"})", Failure::Type},
                    BadManifest{R"({"latestVersion":"1.0.0","publishedAt":7})", Failure::Type}));

TEST(UpdateManifestTest, WriterGivesTheSixKeysInOrderAndReadsBackEqual) {
    // The keys are given in another order than the writer's and publishedAt is left out, so
    // neither the order nor the null below can come from the input.
    const UpdateManifest manifest = parsed(R"({"mandatory":true,"sha256":{"windows":"ab"},
        "downloadUrls":{"windows":"https://example.invalid/a.exe"},"releaseNotes":{"es":"Hola","en":"Hi"},
        "latestVersion":"1.5.0"})");
    // The ordered kind of JSON object keeps the order of insertion; the plain kind sorts its keys
    // and would hide the writer's order.
    const nlohmann::ordered_json json = manifest.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"latestVersion", "releaseNotes", "downloadUrls", "sha256",
                                              "publishedAt", "mandatory"}));
    EXPECT_TRUE(json["publishedAt"].is_null());

    const UpdateManifest again = UpdateManifest::parse(QByteArray::fromStdString(json.dump()));
    EXPECT_EQ(again, manifest);
    // Equal manifests must have equal hashes, or a hash container would not find them.
    EXPECT_EQ(qHash(again), qHash(manifest));

    // The manifest above has no date, so the date's way out and back is checked on one that has
    // it.
    const UpdateManifest dated = parsed(R"({"latestVersion":"1.5.0","publishedAt":"2026-12-01"})");
    EXPECT_EQ(UpdateManifest::fromJson(dated.toJson()), dated);
    EXPECT_NE(dated, parsed(R"({"latestVersion":"1.5.0"})"));
}

// Asked for French: with English notes alone the result is empty, and with Spanish present it is
// the Spanish text. A French entry that is empty is still an entry, so it is returned as it is and
// also counts as having notes.
TEST(UpdateManifestTest, ReleaseNotesFallBackToSpanishOnlyWithoutAnEntry) {
    EXPECT_EQ(parsed(R"({"latestVersion":"1.0.0","releaseNotes":{"en":"Fixes"}})").releaseNotesFor("fr"), "");
    EXPECT_EQ(parsed(R"({"latestVersion":"1.0.0","releaseNotes":{"es":"Arreglos","en":"Fixes"}})")
                  .releaseNotesFor("fr"),
              QStringLiteral("Arreglos"));
    const UpdateManifest emptyFrench =
        parsed(R"({"latestVersion":"1.0.0","releaseNotes":{"fr":"","es":"Arreglos"}})");
    EXPECT_EQ(emptyFrench.releaseNotesFor("fr"), "");
    EXPECT_TRUE(parsed(R"({"latestVersion":"1.0.0","releaseNotes":{"fr":""}})").hasReleaseNotes());
}

TEST(UpdateManifestTest, MissingOrEmptyDownloadUrlIsAStateError) {
    // No entry and an entry with an empty address must fail alike, with the same message.
    for (const char* text :
         {R"({"latestVersion":"1.0.0"})", R"({"latestVersion":"1.0.0","downloadUrls":{"windows":""}})"}) {
        try {
            (void)parsed(text).downloadUrlForCurrentPlatform();
            FAIL() << text;
        } catch (const UpdateStateError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("No hay URL de descarga para la plataforma windows"));
        }
    }
    EXPECT_EQ(parsed(R"({"latestVersion":"1.0.0","downloadUrls":{"windows":"https://a.invalid/x"}})")
                  .downloadUrlForCurrentPlatform(),
              QStringLiteral("https://a.invalid/x"));
}

struct VersionPair {
    const char* newer;
    const char* older;
};

// Only the version matters to the comparison tests, so the other fields stay empty.
UpdateManifest ofVersion(const char* version) {
    return UpdateManifest(QString::fromUtf8(version), {}, {}, {}, std::nullopt, false);
}

class NewerVersionTest : public testing::TestWithParam<VersionPair> {};

// The reverse check catches a comparison that would call both versions newer.
TEST_P(NewerVersionTest, IsNewerOneWayOnly) {
    EXPECT_TRUE(ofVersion(GetParam().newer).isNewerThan(GetParam().older));
    EXPECT_FALSE(ofVersion(GetParam().older).isNewerThan(GetParam().newer));
}

// Number parts compare as numbers, so 10 is above 9 and beta.11 above beta.2. A release is above
// its own pre-release, a word above a number (alpha.beta, alpha.1), and a longer pre-release above
// its beginning (rc.1, rc). Letter case counts: "rc" is above "RC", as small letters have the
// higher codes.
INSTANTIATE_TEST_SUITE_P(
    Pairs, NewerVersionTest,
    testing::Values(VersionPair{"1.2.10", "1.2.9"}, VersionPair{"1.3.0-beta", "1.2.9"},
                    VersionPair{"1.3.0", "1.3.0-beta"}, VersionPair{"1.3.0-beta.2", "1.3.0-beta.1"},
                    VersionPair{"1.3.0-beta.11", "1.3.0-beta.2"},
                    VersionPair{"1.3.0-alpha.beta", "1.3.0-alpha.1"}, VersionPair{"1.0.0-rc.1", "1.0.0-rc"},
                    VersionPair{"1.0.0-rc", "1.0.0-RC"}, VersionPair{"2.0.0", "1.99.99"}));

class EqualVersionTest : public testing::TestWithParam<VersionPair> {};

// The pairs reuse the fields newer and older, but here neither side may win.
TEST_P(EqualVersionTest, NeitherIsNewer) {
    EXPECT_FALSE(ofVersion(GetParam().newer).isNewerThan(GetParam().older));
    EXPECT_FALSE(ofVersion(GetParam().older).isNewerThan(GetParam().newer));
}

// What follows a plus sign is ignored, a missing third part counts as 0, and a fourth part changes
// nothing. An empty text and "v1.0.0" both rank as 0.0.0: the leading letter is not skipped.
INSTANTIATE_TEST_SUITE_P(Pairs, EqualVersionTest,
                         testing::Values(VersionPair{"1.3.0+7", "1.3.0+9"}, VersionPair{"1.0", "1.0.0"},
                                         VersionPair{"1.0.0.5", "1.0.0"}, VersionPair{"", "0.0.0"},
                                         VersionPair{"v1.0.0", "0.0.0"}));

} // namespace
} // namespace brixo
