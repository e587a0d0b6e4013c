/*
 * Checks that the settings state and the theme mode follow rows written straight into the
 * app_settings table. Each test writes through the fixture's database, then lets the event loop
 * run until the in-memory map shows the new value, because changes arrive asynchronously. The
 * theme mode is derived from the same map, so theme.start() is called before its mode is awaited.
 * Expectations read without a wait pin the state before the first load.
 */
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "signal_waits.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

class AppSettingsStateTest : public testing::Test {
protected:
    void store(const QString& key, const QString& value) {
        scope.db.execute(QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)"),
                         {key, value});
    }

    // Members are built in this order and destroyed in reverse, and each one takes an earlier one
    // by reference or handle, so the order must stay.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    AppSettingsState settings{providers};
    ThemeModeState theme{settings};
};

TEST_F(AppSettingsStateTest, TheMapFollowsEveryWrite) {
    store(QStringLiteral("businessName"), QStringLiteral("Café Sol"));
    // No event loop has run since the write, so the first load cannot have been delivered yet.
    EXPECT_TRUE(settings.loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.loading(); }, test::loadedWaitMs));
    EXPECT_EQ(settings.value(QStringLiteral("businessName")), QStringLiteral("Café Sol"));
    EXPECT_EQ(settings.settingsMap().value(QStringLiteral("businessName")).toString(),
              QStringLiteral("Café Sol"));
    // A key without a row gives nullopt, which callers can tell from a stored empty text.
    EXPECT_EQ(settings.value(QStringLiteral("businessPhone")), std::nullopt);

    store(QStringLiteral("businessName"), QStringLiteral("Luna"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return settings.value(QStringLiteral("businessName")) == QStringLiteral("Luna"); }, test::loadedWaitMs));
}

TEST_F(AppSettingsStateTest, TheThemeModeIsSystemUnlessTheSettingNamesAMode) {
    // Names are matched exactly: "Dark" with a capital falls back to system just as "purple" does.
    // The nullptr row must stay first, since it stores nothing and later rows leave a themeMode
    // value behind.
    const struct {
        const char* stored;
        ThemeMode mode;
    } cases[] = {{nullptr, ThemeMode::system}, {"purple", ThemeMode::system}, {"Dark", ThemeMode::system},
                 {"light", ThemeMode::light},  {"dark", ThemeMode::dark},     {"system", ThemeMode::system}};
    theme.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored)
            store(QStringLiteral("themeMode"), QString::fromLatin1(c.stored));
        // Waiting for the stored value itself, and not just for the end of loading, keeps the
        // check below from passing on the previous row's mode.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !settings.loading() &&
                       settings.value(QStringLiteral("themeMode")) ==
                           (c.stored ? std::optional<QString>(QString::fromLatin1(c.stored)) : std::nullopt);
            }, test::loadedWaitMs));
        EXPECT_EQ(theme.mode(), c.mode);
    }
    EXPECT_EQ(themeModeName(ThemeMode::dark), QStringLiteral("dark"));
}

TEST_F(AppSettingsStateTest, AMapStillLoadingGivesTheSystemMode) {
    store(QStringLiteral("themeMode"), QStringLiteral("dark"));
    theme.start();
    EXPECT_TRUE(settings.loading());
    // Dark is already in the table here, but the mode must not be read from a map that has not
    // loaded.
    EXPECT_EQ(theme.mode(), ThemeMode::system);
    EXPECT_TRUE(QTest::qWaitFor([&] { return theme.mode() == ThemeMode::dark; }, test::loadedWaitMs));
}

// Each change reaches the map with the other values as they were: a theme write keeps a stored logo, and a
// new logo of the same size replaces the old one.
TEST_F(AppSettingsStateTest, ALogoAndTheThemeModeFollowEachOther) {
    // 60000 bytes become 80000 Base64 characters, the group "eHh4" repeated, so index 40000 holds
    // an 'e'. Replacing it with 'y' gives a text of equal length that differs in one character in
    // the middle, which a comparison by length or by the ends alone would miss.
    const QString logo = QString::fromLatin1(QByteArray(60000, 'x').toBase64());
    QString otherLogo = logo;
    otherLogo[40000] = QLatin1Char('y');
    const auto stored = [&](const char* key) { return settings.value(QString::fromLatin1(key)); };
    store(QStringLiteral("businessLogo"), logo);
    theme.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("businessLogo") == logo; }, test::loadedWaitMs));
    for (const char* mode : {"dark", "light"}) {
        store(QStringLiteral("themeMode"), QString::fromLatin1(mode));
        ASSERT_TRUE(QTest::qWaitFor([&] { return theme.modeName() == QString::fromLatin1(mode); }, test::loadedWaitMs));
        // The logo is read as soon as the new mode shows, so a map that dropped other keys during
        // a theme write would fail here.
        EXPECT_EQ(stored("businessLogo"), logo) << mode;
    }
    store(QStringLiteral("businessLogo"), otherLogo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("businessLogo") == otherLogo; }, test::loadedWaitMs));
    EXPECT_EQ(theme.mode(), ThemeMode::light);
    EXPECT_EQ(settings.settingsMap().value(QStringLiteral("businessLogo")).toString(), otherLogo);
}

} // namespace
} // namespace brixo
