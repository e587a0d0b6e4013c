/*
 * Opens the manual, legal and contact views in real windows and checks their items by object name,
 * shown text and size. The fixture builds a short piece of QML for the view, the harness shows it
 * at a given size, and the tests then set properties or send "clicked" themselves. Links go to a
 * recording launcher, so nothing is opened outside the test. Language and theme are shared by the
 * whole process and are set again around each test. Screenshots are taken in several widths, and
 * for some views in several languages.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/enums/labels/enum_labels.h"
#include "features/shell/support_links.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The QML modules are linked as static plugins. Without these lines the linker may drop them, and
// the imports in the test QML would fail to resolve.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_HelpPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_UserManualPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_LegalPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ContactPlugin)

namespace brixo {
namespace {

using test::ScreenHarness;

// Hands every link over and records it; answers what the test set.
class RecordingLauncher : public UrlLauncher {
public:
    // The link is recorded even when the launcher is set to fail, so a test can check the attempt
    // and the answer separately.
    bool open(const QUrl& url, bool external) override {
        opened.append({url, external});
        return succeeds;
    }
    QList<std::pair<QUrl, bool>> opened;
    bool succeeds = true;
};

// Every test starts in Spanish, whatever language the one before it left behind. The windows are
// local to the tests while launcher, links and harness belong to the fixture, so a window is gone
// before the objects it points to.
class HelpScreensTest : public testing::Test {
protected:
    HelpScreensTest() { setCurrentLanguage(AppLanguage::es); }
    ~HelpScreensTest() override {
        // The theme object outlives the test, and the screenshot tests leave it dark, so it is put
        // back to light.
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
        // The harness collects warnings in a shared list. Any warning during a test fails that
        // test, and the list is then emptied so the next one does not inherit it.
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
        ScreenHarness::warnings().clear();
    }

    // The language goes into the QML source as a string, so it picks the manual's content only;
    // labels follow setCurrentLanguage, which this does not call.
    std::unique_ptr<QQuickWindow> showManual(QSize size, const char* language = "es") {
        return harness.show("import Brixo.UserManual",
                            QByteArray("UserManualView { anchors.fill: parent; languageName: \"") + language +
                                "\" }",
                            {}, size);
    }
    std::unique_ptr<QQuickWindow> showLegal(QSize size, const QByteArray& view) {
        // The index takes no languageName, and setting a property that a QML type lacks is an
        // error, so only the documents get one.
        const QByteArray language = view == "LegalView" ? "" : "; languageName: \"es\"";
        return harness.show("import Brixo.Legal", view + " { anchors.fill: parent" + language + " }", {}, size);
    }
    std::unique_ptr<QQuickWindow> showContact(QSize size) {
        // The contact view does not make its own snackbar host. One is declared beside it, and the
        // links object is handed in as a pointer to the fixture's member.
        return harness.show("import Brixo.Contact",
                            "SnackbarHost { id: bars }\nContactView { anchors.fill: parent; links: testLinks; "
                            "snackbars: bars }",
                            {{"testLinks", QVariant::fromValue(&links)}}, size);
    }
    static QObject* manualModel(QQuickWindow& window) {
        return window.findChild<QQuickItem*>("userManualView")->property("model").value<QObject*>();
    }
    // Builds a new window for each theme and width and saves it under a name such as
    // "manual_400_light". The optional prepare step runs after the window is shown and before the
    // picture, for instance to type a search. The ASSERT needs a function that returns void, and
    // when it fails it leaves only this helper, not the calling test.
    static void screenshots(const std::function<std::unique_ptr<QQuickWindow>(QSize)>& show, const char* name,
                            std::initializer_list<int> widths, int height = 800,
                            const std::function<void(QQuickWindow&)>& prepare = {}) {
        for (const char* theme : {"light", "dark"}) {
            BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
            for (const int width : widths) {
                auto window = show({width, height});
                ASSERT_TRUE(window);
                if (prepare)
                    prepare(*window);
                EXPECT_TRUE(ScreenHarness::screenshot(
                    *window, QStringLiteral("%1_%2_%3").arg(QLatin1String(name)).arg(width).arg(theme)));
            }
        }
    }

    RecordingLauncher launcher;
    SupportLinks links{launcher};
    ScreenHarness harness;
};

TEST_F(HelpScreensTest, TheManualSwitchesItsNavigationAtABodyOf800AndCapsItsColumn) {
    // The body is 32 narrower than the window, so 832 gives exactly 800, the first wide body, and
    // 831 gives 799. The navigation list and the drop-down replace each other at that step; they
    // are never both visible.
    for (const auto& [windowWidth, wide] : {std::pair{832, true}, std::pair{831, false}}) {
        auto window = showManual({windowWidth, 700});
        ASSERT_TRUE(window);
        QQuickItem* body = window->findChild<QQuickItem*>("manualBody");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->width(), wide ? 800 : 799);
        EXPECT_EQ(window->findChild<QQuickItem*>("manualSectionNavigation")->isVisible(), wide);
        EXPECT_EQ(window->findChild<QQuickItem*>("manualSectionDropDown")->isVisible(), !wide);
        if (wide) {
            EXPECT_EQ(window->findChild<QQuickItem*>("manualSectionNavigation")->width(), 250);
        }
    }
    // The body would be 1568 wide here, but the column stops at 1200.
    auto window = showManual({1600, 700});
    EXPECT_EQ(window->findChild<QQuickItem*>("manualColumn")->width(), 1200);
}

TEST_F(HelpScreensTest, ATopicCardShowsNumberedStepsAndOnlyThePartsItHas) {
    auto window = showManual({900, 2400});
    ASSERT_TRUE(window);
    QQuickItem* content = ScreenHarness::find(*window, "manualContent");
    ASSERT_NE(content, nullptr);
    for (const char* number : {"1. ", "2. ", "5. "})
        EXPECT_NE(ScreenHarness::findText(content, QString::fromLatin1(number)), nullptr) << number;
    // "Servidor y cliente" has neither module nor roles; "Primer administrador" has no limitations.
    QQuickItem* server = ScreenHarness::findText(content, QStringLiteral("Servidor y cliente"));
    QQuickItem* admin = ScreenHarness::findText(content, QStringLiteral("Primer administrador"));
    ASSERT_TRUE(server && admin);
    // Climbs from a title to the card around it, so the parts are looked up in that topic alone
    // and not in a neighbouring one. Gives null when there is no card above the item.
    auto cardOf = [](QQuickItem* item) {
        while (item && item->objectName() != "manualTopicCard")
            item = item->parentItem();
        return item;
    };
    // A part that was never created and one that is merely hidden both count as not shown.
    auto shown = [](QQuickItem* card, const char* part) {
        QQuickItem* item = ScreenHarness::findNamed(card, QString::fromLatin1(part));
        return item && item->isVisible();
    };
    EXPECT_FALSE(shown(cardOf(server), "topicChips"));
    EXPECT_TRUE(shown(cardOf(server), "topicLimitations"));
    EXPECT_TRUE(shown(cardOf(admin), "topicChips"));
    EXPECT_FALSE(shown(cardOf(admin), "topicLimitations"));
    // The role chip is compared with the label function's text, not a literal, so a reworded label
    // does not break the test.
    EXPECT_NE(ScreenHarness::findText(cardOf(admin), label(UserRole::admin)), nullptr);
}

TEST_F(HelpScreensTest, TheManualSearchShowsResultsOrTheEmptyStateAndTheClearButton) {
    auto window = showManual({900, 700});
    ASSERT_TRUE(window);
    QObject* model = manualModel(*window);
    // Blanks alone do not filter: the first section stays in place. The clear button still
    // appears, because the field is not empty.
    model->setProperty("query", QStringLiteral("   "));
    EXPECT_TRUE(ScreenHarness::find(*window, "manualClearSearch"));
    EXPECT_NE(ScreenHarness::findText(window->contentItem(), QStringLiteral("Primeros pasos")), nullptr);

    model->setProperty("query", QStringLiteral("zzzqqq"));
    ASSERT_TRUE(ScreenHarness::find(*window, "manualNoResults"));
    EXPECT_NE(ScreenHarness::findText(window->contentItem(), QStringLiteral("Sin resultados")), nullptr);
    EXPECT_NE(ScreenHarness::findText(window->contentItem(),
                                      QStringLiteral("No se encontraron temas para la búsqueda.")),
              nullptr);
    // No section heading may remain above the empty state.
    EXPECT_EQ(ScreenHarness::findShown(window->contentItem(),
                                       [](QQuickItem* item) { return item->objectName() == "manualRow_heading"; }),
              nullptr);

    // Sends the button's signal directly, without a mouse. Clearing has to reach the model's
    // query, and the button hides again as a result.
    QMetaObject::invokeMethod(window->findChild<QQuickItem*>("manualClearSearch"), "clicked");
    EXPECT_EQ(model->property("query").toString(), "");
    EXPECT_FALSE(window->findChild<QQuickItem*>("manualClearSearch")->isVisible());
}

TEST_F(HelpScreensTest, ManualScreenshotsAtFiveWidthsAndOneSearch) {
    // The widths 799 and 800 catch the last narrow and the first wide layout.
    screenshots([this](QSize size) { return showManual(size); }, "manual", {400, 799, 800, 900, 1280});
    screenshots([this](QSize size) { return showManual(size); }, "manual_search", {900}, 800,
                [](QQuickWindow& window) { manualModel(window)->setProperty("query", QStringLiteral("turno")); });
}

TEST_F(HelpScreensTest, TheLegalIndexCentresItsCappedCardsAndScrollsWhenShort) {
    // The limit is applied to the window's full width: at 1024 the card is capped at 600, while at
    // 1023 it fills the width less 32 of margins, which is 991.
    for (const auto& [width, cardWidth] : {std::pair{1024, 600.0}, std::pair{1023, 991.0}}) {
        auto window = showLegal({width, 700}, "LegalView");
        ASSERT_TRUE(window);
        QQuickItem* cards = window->findChild<QQuickItem*>("legalCards");
        EXPECT_EQ(window->findChild<QQuickItem*>("termsCard")->width(), cardWidth);
        // Half of the window height of 700 is 350; the tolerance of 1 allows for rounding.
        EXPECT_NEAR(cards->y() + cards->height() / 2, 350, 1) << "vertically centred";
    }
    // A window 120 high is too short for the cards, so the content must be taller than the view
    // instead of being squeezed.
    auto window = showLegal({600, 120}, "LegalView");
    QQuickItem* scroll = window->findChild<QQuickItem*>("legalIndexScroll");
    EXPECT_GT(scroll->property("contentHeight").toReal(), 120) << "the cards scroll when short";
}

TEST_F(HelpScreensTest, ADocumentFollowsTheLanguageWithItsDateAndCapsItsColumn) {
    auto window = showLegal({1024, 800}, "TermsView");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->findChild<QQuickItem*>("legalDocumentColumn")->width(), 720);
    EXPECT_EQ(window->findChild<QQuickItem*>("legalLastUpdated")->property("text"),
              "Última actualización: 2026-09-10");
    EXPECT_NE(ScreenHarness::findText(window->contentItem(), QStringLiteral("1. Aceptación de los términos")),
              nullptr);

    // Two switches are needed: the current language drives the labels, such as the title and the
    // date line, and languageName picks the document's text. The new text may take a moment to
    // appear, hence the wait.
    setCurrentLanguage(AppLanguage::en);
    window->findChild<QQuickItem*>("termsView")->setProperty("languageName", QStringLiteral("en"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ScreenHarness::findText(window->contentItem(), QStringLiteral("1. Acceptance of terms")); }, test::loadedWaitMs));
    EXPECT_EQ(window->findChild<QQuickItem*>("legalLastUpdated")->property("text"), "Last updated: 2026-09-10");
    EXPECT_EQ(window->findChild<QQuickItem*>("legalDocumentTitle")->property("text"), "Terms and Conditions");

    // One below the limit, the column fills the window again: 1023 less 32 is 991.
    auto narrow = showLegal({1023, 800}, "PrivacyView");
    EXPECT_EQ(narrow->findChild<QQuickItem*>("legalDocumentColumn")->width(), 991);
}

TEST_F(HelpScreensTest, LegalScreenshotsOfTheIndexAndADocument) {
    screenshots([this](QSize size) { return showLegal(size, "LegalView"); }, "legal_index", {400, 900, 1280});
    screenshots([this](QSize size) { return showLegal(size, "PrivacyView"); }, "legal_privacy", {400, 900, 1280});
}

TEST_F(HelpScreensTest, TheContactCardsOpenTheirLinksAndTheVersionFollows) {
    setCurrentLanguage(AppLanguage::en);
    auto window = showContact({1024, 700});
    ASSERT_TRUE(window);
    QQuickItem* column = window->findChild<QQuickItem*>("contactColumn");
    EXPECT_EQ(column->width(), 500);
    // Centred: (1024 - 500) / 2 = 262.
    EXPECT_EQ(column->x(), 262);
    QQuickItem* version = window->findChild<QQuickItem*>("contactVersion");
    // Until a version is set, dots stand in its place; the text then follows the property without
    // a new window.
    EXPECT_EQ(version->property("text"), "Brixo v...");
    window->findChild<QQuickItem*>("contactView")->setProperty("version", QStringLiteral("1.4.2"));
    EXPECT_EQ(version->property("text"), "Brixo v1.4.2");

    // The clicks run in this order and the launcher must have recorded the links in the same
    // order. Mail goes out with the external flag off, the two messengers with it on.
    for (const char* card : {"emailCard", "telegramCard", "whatsappCard"})
        QMetaObject::invokeMethod(window->findChild<QQuickItem*>(card), "clicked");
    EXPECT_EQ(launcher.opened, (QList<std::pair<QUrl, bool>>{{SupportContact::emailUri(), false},
                                                            {SupportContact::telegramUri(), true},
                                                            {SupportContact::whatsappUri(), true}}));
    // The WhatsApp card shows an invitation to chat and not the number itself.
    EXPECT_EQ(ScreenHarness::findText(window->contentItem(), SupportContact::whatsappNumber()), nullptr);
    EXPECT_NE(ScreenHarness::findText(window->contentItem(), QStringLiteral("Chat with us")), nullptr);

    // When the launcher reports failure, the view has to tell the user through the snackbar.
    launcher.succeeds = false;
    QMetaObject::invokeMethod(window->findChild<QQuickItem*>("emailCard"), "clicked");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ScreenHarness::findText(window->contentItem(), QStringLiteral("Could not open the link")); }, test::loadedWaitMs));
}

TEST_F(HelpScreensTest, ContactCardsCutLongTextsAndKeepTheMessengerNames) {
    // A window of 230 less 32 of margins leaves 198 for the cards, too little for the mail
    // address, which must be cut short and not overflow.
    auto window = showContact({230, 700});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->findChild<QQuickItem*>("contactColumn")->width(), 198) << "full width below 1024";
    EXPECT_TRUE(window->findChild<QQuickItem*>("emailCardSubtitle")->property("truncated").toBool());
    // The same window stays open while the language changes, and the messenger names must come
    // through untranslated in both.
    for (const AppLanguage language : {AppLanguage::es, AppLanguage::de}) {
        setCurrentLanguage(language);
        for (const char* name : {"Telegram", "WhatsApp"})
            EXPECT_NE(ScreenHarness::findText(window->contentItem(), QString::fromLatin1(name)), nullptr) << name;
    }
}

// Long words wrap and every script draws, in the languages with the longest words and other scripts.
TEST_F(HelpScreensTest, ScreenshotsInJapaneseRussianAndGerman) {
    for (const AppLanguage language : {AppLanguage::ja, AppLanguage::ru, AppLanguage::de}) {
        setCurrentLanguage(language);
        const QByteArray code = languageCode(language).toLatin1();
        for (const int width : {400, 900, 1280}) {
            const QString suffix = QStringLiteral("%1_%2").arg(QLatin1String(code)).arg(width);
            auto manual = showManual({width, 800}, code.constData());
            ASSERT_TRUE(manual);
            // The section is chosen by its id, which does not change with the language as its
            // title does.
            manualModel(*manual)->setProperty("selectedId", QStringLiteral("management"));
            EXPECT_TRUE(ScreenHarness::screenshot(*manual, QStringLiteral("manual_section_") + suffix));
            // The search term is the cashier role's label in the current language, so this also
            // checks that the manual uses the same word for it in each of the three.
            manualModel(*manual)->setProperty("query", label(UserRole::cashier));
            EXPECT_FALSE(manualModel(*manual)->property("noResults").toBool());
            EXPECT_TRUE(ScreenHarness::screenshot(*manual, QStringLiteral("manual_search_") + suffix));
            // Calls the harness directly because showLegal fixes the document language to Spanish.
            auto document = harness.show("import Brixo.Legal",
                                         "TermsView { anchors.fill: parent; languageName: \"" + code + "\" }", {},
                                         {width, 800});
            ASSERT_TRUE(document);
            EXPECT_TRUE(ScreenHarness::screenshot(*document, QStringLiteral("legal_terms_") + suffix));
            auto contact = showContact({width, 800});
            ASSERT_TRUE(contact);
            EXPECT_TRUE(ScreenHarness::screenshot(*contact, QStringLiteral("contact_") + suffix));
        }
    }
}

TEST_F(HelpScreensTest, ContactScreenshots) {
    // At 400 and 900 the cards fill the width; at 1280 the column is capped and centred.
    screenshots([this](QSize size) { return showContact(size); }, "contact", {400, 900, 1280});
}

} // namespace
} // namespace brixo
