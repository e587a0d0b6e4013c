/*
 * Checks the model behind the general settings view, the text field's save rules and the status
 * lines for updates. Writes go through the model to the app_settings table and come back through
 * the settings map, so tests either wait for the map or read the table directly. Outcomes shown to
 * the user are taken from the model's succeeded and failed signals. A recording update source
 * stands in for the checker, and its call list shows both which requests arrive and that the
 * automatic update switch is stored first.
 */
#include "core/l10n/l10n.h"
#include "core/session/update_status.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/settings/general_settings_model.h"
#include "features/settings/setting_text_field.h"
#include "features/settings/update_status_text.h"
#include "signal_waits.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// An update checker in a set state that records what it is asked.
class RecordingUpdates : public UpdateStatusSource {
public:
    [[nodiscard]] UpdateStatus status() const override { return statusNow; }
    [[nodiscard]] bool dialogShown() const override { return false; }
    void markDialogShown() override {}
    [[nodiscard]] double progress() const override { return progressNow; }
    [[nodiscard]] QString latestVersion() const override { return latest; }
    [[nodiscard]] QString errorText() const override { return error; }
    void requestCheck() override { calls << QStringLiteral("check"); }
    void requestCancelDownload() override { calls << QStringLiteral("cancel"); }
    void requestInstall() override { calls << QStringLiteral("install"); }
    // The flag is formatted as a number, so switching off is recorded as "auto 0" and switching on
    // as "auto 1".
    void setAutoUpdateEnabled(bool on) override { calls << QStringLiteral("auto %1").arg(on); }

    UpdateStatus statusNow = UpdateStatus::idle;
    double progressNow = 0;
    QString latest;
    QString error;
    QStringList calls;
};

class GeneralSettingsTest : public testing::Test {
protected:
    // Runs after all members are built. It wires the model to its three sources and waits for the
    // first load, so each test starts from a loaded, empty settings map.
    GeneralSettingsTest() {
        setCurrentLanguage(AppLanguage::es);
        model.setAppSettings(&settings);
        model.setRepositories(&providers);
        model.setUpdates(&updates);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, test::loadedWaitMs));
    }
    // The language is process-wide and is put back for the tests that follow.
    ~GeneralSettingsTest() override { setCurrentLanguage(AppLanguage::en); }

    // Reads the table itself and not the map, so a test can tell what was written without waiting
    // for the map to follow. A result that holds no text gives nullopt.
    [[nodiscard]] std::optional<QString> storedValue(const char* key) {
        const SqlValue value = scope.db.scalar(QStringLiteral("SELECT value FROM app_settings WHERE key = ?"),
                                               {QString::fromLatin1(key)});
        const auto* text = std::get_if<QString>(&value);
        return text ? std::optional<QString>(*text) : std::nullopt;
    }
    // Writes past the model, so no success or error message comes from it and the update source is
    // not asked for anything.
    void store(const char* key, const QString& value) {
        scope.db.execute(QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)"),
                         {QString::fromLatin1(key), value});
    }
    // Waits until the map shows the key's value (none: absent).
    bool mapShows(const char* key, const std::optional<QString>& value) {
        return QTest::qWaitFor([&] { return settings.value(QString::fromLatin1(key)) == value; }, 5000);
    }
    // Every write fails as a full disk would.
    void failWrites() {
        // A BEFORE trigger for each kind of write aborts the statement with the message of a full
        // disk. The triggers stay for the rest of the test, so rows a test needs must be stored
        // before this is called.
        for (const char* when : {"INSERT", "UPDATE", "DELETE"})
            scope.db.execute(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON app_settings BEGIN "
                                            "SELECT RAISE(ABORT, 'database or disk is full'); END")
                                 .arg(QLatin1String(when)));
    }
    // The file is closed when the local QFile goes out of scope, so its bytes are on disk when the
    // caller uses the path. The temporary directory is removed with the fixture.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Waits for the first message of either signal: "ok: ..." or "error: ...".
    QString outcome(const std::function<void()>& act) {
        // Both spies are set up before the action runs, since a refusal may be signalled during
        // the call itself. If both signals came, the error would win.
        QSignalSpy ok(&model, &GeneralSettingsModel::succeeded);
        QSignalSpy failed(&model, &GeneralSettingsModel::failed);
        act();
        (void)QTest::qWaitFor([&] { return !ok.isEmpty() || !failed.isEmpty(); }, 3000);
        if (!failed.isEmpty())
            return QStringLiteral("error: ") + failed.front().front().toString();
        if (!ok.isEmpty())
            return QStringLiteral("ok: ") + ok.front().front().toString();
        // No message within the wait gives an empty text, which matches none of the expected
        // outcomes.
        return {};
    }
    // Makes a small real picture in memory, so decoding can succeed without a file in the source
    // tree.
    static QByteArray png() {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // The model is declared after the settings, providers and updates it is given, so it is
    // destroyed before them.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    AppSettingsState settings{providers};
    RecordingUpdates updates;
    GeneralSettingsModel model;
    QTemporaryDir files;
};

TEST_F(GeneralSettingsTest, ABlankBusinessNameIsRefusedAndOtherTextsAreStoredAsTyped) {
    // Three spaces count as blank, so the name is refused with a message.
    EXPECT_EQ(outcome([&] { model.saveText(QStringLiteral("businessName"), QStringLiteral("   ")); }),
              QStringLiteral("error: El nombre del negocio es obligatorio"));
    // A refused name must not reach the table even late, so a write that was wrongly started gets
    // time to land before the check.
    QTest::qWait(50);
    EXPECT_EQ(storedValue("businessName"), std::nullopt);

    // Outer spaces are kept: the blank check looks at the text without changing what is stored.
    model.saveText(QStringLiteral("businessName"), QStringLiteral("  Café Sol "));
    ASSERT_TRUE(mapShows("businessName", QStringLiteral("  Café Sol ")));
    EXPECT_EQ(model.businessName(), QStringLiteral("  Café Sol "));
    // Unlike the name, the address may be cleared. The map then holds an empty text, which differs
    // from an absent key.
    model.saveText(QStringLiteral("businessAddress"), QString());
    EXPECT_TRUE(mapShows("businessAddress", QString()));
}

TEST_F(GeneralSettingsTest, AFailedWriteIsShownWithItsFriendlyText) {
    // SQLite triggers fire for each affected row, so there must be a logo row for its removal to
    // fail on.
    store("businessLogo", QString::fromLatin1(png().toBase64()));
    ASSERT_TRUE(mapShows("businessLogo", QString::fromLatin1(png().toBase64())));
    failWrites();
    const struct {
        const char* name;
        std::function<void()> act;
    } writes[] = {
        {"text", [&] { model.saveText(QStringLiteral("businessPhone"), QStringLiteral("555")); }},
        {"theme", [&] { model.chooseTheme(2); }},
        {"language", [&] { model.chooseLanguage(2); }},
        {"logo removal", [&] { model.removeLogo(); }},
        {"update switch", [&] { model.setAutoUpdate(false); }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        // The first "error: " is the prefix added by outcome(), and "Error: " is the start of the
        // message shown to the user.
        const QString shown = outcome(write.act);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("error: Error: "))) << shown.toStdString();
    }
    // The update switch is among the failed writes, so an empty list shows that the checker is not
    // told of a setting that could not be stored.
    EXPECT_TRUE(updates.calls.isEmpty()) << updates.calls.join(u',').toStdString();
}

TEST(SettingTextFieldTest, SavesOnEnterAndOnceOnLeavingAndTakesOnlyChangedStoredValues) {
    // The field is driven directly by its focus, text and Enter calls, so no window or database is
    // needed.
    SettingTextField field;
    QStringList saved;
    QObject::connect(&field, &SettingTextField::save, [&saved](const QString& text) { saved << text; });
    field.setStored(QStringLiteral("Sol"));
    EXPECT_EQ(field.text(), QStringLiteral("Sol"));

    // Entering and leaving without a change stores the same text again; leaving twice stores once.
    field.focusChanged(true);
    field.focusChanged(false);
    // The field was already left, so this second loss of focus must not save again.
    field.focusChanged(false);
    EXPECT_EQ(saved, QStringList{QStringLiteral("Sol")});

    field.focusChanged(true);
    field.setText(QStringLiteral("Sol y Luna"));
    // Enter saves but does not end the edit, so leaving afterwards saves the same text once more.
    // That is why "Sol y Luna" is expected twice.
    field.enterPressed();
    field.focusChanged(false);
    EXPECT_EQ(saved, (QStringList{QStringLiteral("Sol"), QStringLiteral("Sol y Luna"), QStringLiteral("Sol y Luna")}));

    // While typing: the same stored value leaves the text; a new one replaces it.
    field.focusChanged(true);
    field.setText(QStringLiteral("Sol y"));
    // "Sol" is what the field last received as the stored value, so hearing it again must not
    // throw away the typing.
    field.setStored(QStringLiteral("Sol"));
    EXPECT_EQ(field.text(), QStringLiteral("Sol y"));
    // A stored value that really changed wins over the unsaved text, even while the field has the
    // focus.
    field.setStored(QStringLiteral("Mar"));
    EXPECT_EQ(field.text(), QStringLiteral("Mar"));
}

TEST_F(GeneralSettingsTest, TheLogoIsStoredUpToTheLimitAndRemovedOnRequest) {
    // The picture is padded with zero bytes to exactly 512000 bytes, which is 500 times 1024.
    // Bytes after the end of the PNG data do not stop it from being decoded, so the file is both
    // at the limit and a valid logo.
    QByteArray limit = png();
    limit.append(QByteArray(int(maxLogoBytes) - limit.size(), '\0'));
    ASSERT_EQ(limit.size(), 512000);
    EXPECT_FALSE(model.hasLogo());
    EXPECT_EQ(outcome([&] { model.useLogoPath(writeFile(QStringLiteral("limit.png"), limit)); }),
              QStringLiteral("ok: Logo del negocio actualizado"));
    ASSERT_TRUE(mapShows("businessLogo", QString::fromLatin1(limit.toBase64())));
    EXPECT_TRUE(model.hasLogo());
    EXPECT_FALSE(model.logoBroken());
    // A finished upload also ends the picking state.
    EXPECT_FALSE(model.pickingLogo());
    EXPECT_TRUE(model.logoSource().toString().startsWith(QStringLiteral("image://memory/")));

    // One more byte, 512001 in all, is over the limit and is refused.
    EXPECT_EQ(outcome([&] { model.useLogoPath(writeFile(QStringLiteral("big.png"), limit + "x")); }),
              QStringLiteral("error: La imagen excede el tamaño máximo de 500 KB"));
    // The fixed part of the message, with the prefix from outcome(), is 36 characters long. What
    // follows it is left out of the comparison.
    EXPECT_EQ(outcome([&] { model.useLogoPath(files.filePath(QStringLiteral("missing.png"))); })
                  .left(36),
              QStringLiteral("error: No se pudo cargar la imagen: "));
    QTest::qWait(50);
    // Neither refused file may replace the logo stored before.
    EXPECT_EQ(storedValue("businessLogo"), QString::fromLatin1(limit.toBase64()));

    // A cancelled dialog ends the wait and says nothing.
    QSignalSpy said(&model, &GeneralSettingsModel::failed);
    model.startPickingLogo();
    EXPECT_TRUE(model.pickingLogo());
    model.cancelPickingLogo();
    EXPECT_FALSE(model.pickingLogo());
    EXPECT_TRUE(said.isEmpty());

    // Removal leaves the key absent from the map, not present with an empty text.
    EXPECT_EQ(outcome([&] { model.removeLogo(); }), QStringLiteral("ok: Logo del negocio eliminado"));
    ASSERT_TRUE(mapShows("businessLogo", std::nullopt));
    EXPECT_FALSE(model.hasLogo());
}

TEST_F(GeneralSettingsTest, TheLogoPreviewTellsNoLogoFromBytesThatAreNoImage) {
    // Whether there is a logo depends on the Base64 decoding to some bytes, and whether it is
    // broken depends on those bytes being a picture. So "@@@" and the empty text count as no logo,
    // while encoded plain text counts as a broken one.
    const struct {
        const char* name;
        QString stored;
        bool hasLogo;
        bool broken;
    } cases[] = {
        {"no image", QString::fromLatin1(QByteArray("not a picture").toBase64()), true, true},
        {"image", QString::fromLatin1(png().toBase64()), true, false},
        {"invalid Base64", QStringLiteral("@@@"), false, false},
        {"empty", QString(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store("businessLogo", c.stored);
        ASSERT_TRUE(mapShows("businessLogo", c.stored));
        EXPECT_EQ(model.hasLogo(), c.hasLogo);
        EXPECT_EQ(model.logoBroken(), c.broken);
        // Only a logo that can be shown has a source. For the plain text row hasLogo is true and
        // broken is true, so the source must be empty.
        EXPECT_EQ(model.logoSource().isEmpty(), !c.hasLogo || c.broken);
    }
}

TEST_F(GeneralSettingsTest, TheListsShowFixedThemeNamesAndEachLanguageUnderItsOwnName) {
    // The theme names stay Spanish in every language, unlike the first entry of the language list.
    const QStringList themes{QStringLiteral("Sistema"), QStringLiteral("Claro"), QStringLiteral("Oscuro")};
    for (const AppLanguage language : supportedLanguages) {
        setCurrentLanguage(language);
        EXPECT_EQ(GeneralSettingsModel::themeLabels(), themes);
        const QStringList languages = GeneralSettingsModel::languageLabels();
        // Entry 0 follows the system and is worded in the current language. The nine after it
        // carry their own names, whatever language is set.
        ASSERT_EQ(languages.size(), 10);
        EXPECT_EQ(languages[0], currentL10n().commonSystem());
        EXPECT_EQ(languages[1], QStringLiteral("Español"));
        EXPECT_EQ(languages[7], QStringLiteral("日本語"));
        EXPECT_EQ(languages[9], QStringLiteral("Deutsch"));
    }
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(GeneralSettingsModel::languageLabels().front(), QStringLiteral("System"));

    // Index 0 is also the fallback: the unknown locale "xx" selects the same entry as "system".
    const struct {
        const char* locale;
        int index;
    } locales[] = {{"xx", 0}, {"system", 0}, {"es", 1}, {"de", 9}};
    for (const auto& c : locales) {
        store("locale", QString::fromLatin1(c.locale));
        ASSERT_TRUE(mapShows("locale", QString::fromLatin1(c.locale)));
        EXPECT_EQ(model.languageIndex(), c.index) << c.locale;
    }
    store("themeMode", QStringLiteral("dark"));
    ASSERT_TRUE(mapShows("themeMode", QStringLiteral("dark")));
    EXPECT_EQ(GeneralSettingsModel::themeLabels()[model.themeIndex()], QStringLiteral("Oscuro"));

    // Choosing works on the same indexes as the labels: theme 1 is "Claro" and stores light,
    // language 7 is "日本語" and stores ja. A change in the order of a list must keep labels and
    // stored values together.
    model.chooseTheme(1);
    EXPECT_TRUE(mapShows("themeMode", QStringLiteral("light")));
    model.chooseLanguage(7);
    EXPECT_TRUE(mapShows("locale", QStringLiteral("ja")));
}

TEST_F(GeneralSettingsTest, TheUpdateSwitchIsOnUnlessStoredFalseAndTellsTheCheckerAfterStoring) {
    // Nothing is stored yet, so this is the default.
    EXPECT_TRUE(model.autoUpdateEnabled());
    // Only the exact text "false" switches updates off, so an unexpected value such as "no" leaves
    // them on.
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"false", false}, {"no", true}, {"true", true}};
    for (const auto& c : cases) {
        store("autoUpdateEnabled", QString::fromLatin1(c.stored));
        ASSERT_TRUE(mapShows("autoUpdateEnabled", QString::fromLatin1(c.stored)));
        EXPECT_EQ(model.autoUpdateEnabled(), c.on) << c.stored;
    }
    model.setAutoUpdate(false);
    // The call to the checker marks the end of the store, so the table is read right after it
    // without another wait. It must already hold the new value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updates.calls.isEmpty(); }, test::loadedWaitMs));
    EXPECT_EQ(storedValue("autoUpdateEnabled"), QStringLiteral("false"));
    model.setAutoUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.calls.size() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(storedValue("autoUpdateEnabled"), QStringLiteral("true"));

    model.checkForUpdates();
    model.cancelDownload();
    model.installUpdate();
    // The list has no entry for the three values written by store() above, so only a change made
    // through the model tells the checker. The last three requests are passed on at once, without
    // a wait.
    EXPECT_EQ(updates.calls, (QStringList{QStringLiteral("auto 0"), QStringLiteral("auto 1"), QStringLiteral("check"),
                                          QStringLiteral("cancel"), QStringLiteral("install")}));
}

TEST(UpdateStatusTextTest, EachStatusHasItsLine) {
    // The texts are passed in, so the result does not depend on the current language.
    const AppLocalizations& es = l10nForLanguage(AppLanguage::es);
    // The percentage is cut off, not rounded: 0.456 gives 45 and 0.999 gives 99, so 100% is not
    // shown before the download is complete. For the error status, a given error text replaces the
    // general line.
    const struct {
        UpdateStatus status;
        double progress;
        const char* latest;
        const char* error;
        QString text;
    } cases[] = {
        {UpdateStatus::idle, 0, "", "", QStringLiteral("Toca \"Verificar\" para comprobar ahora.")},
        {UpdateStatus::checking, 0, "", "", QStringLiteral("Verificando...")},
        {UpdateStatus::upToDate, 0, "", "", QStringLiteral("La aplicación está actualizada.")},
        {UpdateStatus::available, 0, "2.1.0", "", QStringLiteral("Versión 2.1.0 disponible.")},
        {UpdateStatus::downloading, 0.456, "", "", QStringLiteral("Descargando... 45%")},
        {UpdateStatus::downloading, 0.999, "", "", QStringLiteral("Descargando... 99%")},
        {UpdateStatus::ready, 1, "", "", QStringLiteral("Actualización lista para instalar.")},
        {UpdateStatus::installing, 1, "", "", QStringLiteral("Instalando actualización...")},
        {UpdateStatus::installed, 1, "", "", QStringLiteral("Actualización instalada. Reinicia la app.")},
        {UpdateStatus::error, 0, "", "", QStringLiteral("Error al verificar.")},
        {UpdateStatus::error, 0, "", "Sin red", QStringLiteral("Sin red")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateStatusText(es, c.status, c.progress, QString::fromLatin1(c.latest),
                                   QString::fromUtf8(c.error)),
                  c.text);
}

} // namespace
} // namespace brixo
