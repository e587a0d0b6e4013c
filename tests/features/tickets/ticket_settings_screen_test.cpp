/*
 * Shows the real TicketSettingsView in a window and works it with the mouse. Each test puts its
 * rows in the database, opens the view through showView, finds items by their object names or
 * texts, and then checks what is drawn and what reached the ticketConfig row. Loading, layout and
 * writes go on in the background, so most steps poll with a time limit. Language and theme are
 * shared by the whole process and are put back after each test.
 */
#include "core/components/memory_images.h"
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/providers/tax_state.h"
#include "data/repositories/sync_test_scope.h"
#include "features/tickets/ticket_settings_model.h"
#include "screen_harness.h"

#include "png_bytes.h"
#include "signal_waits.h"

#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// A statically linked QML module is found by the engine only if its plugin is imported like this.
// The macros must stay outside the namespaces, because they declare functions that are defined at
// global scope.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_TicketsPlugin)

namespace brixo {
namespace {

using test::ScreenHarness;

// The states live in the fixture and the window in the test body, so the window is gone before
// anything its view is bound to.
class TicketSettingsScreenTest : public testing::Test {
protected:
    TicketSettingsScreenTest() {
        setCurrentLanguage(AppLanguage::es);
        MemoryImages::install(harness.engine());
    }
    // The edits' writes are not awaited: their last steps end before the file and its capture go.
    ~TicketSettingsScreenTest() override {
        setCurrentLanguage(AppLanguage::en);
        // The test of both themes ends in dark; the next one must not start with it.
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
        // Waits in the body because the database and the states are destroyed only after it.
        QTest::qWait(200);
    }

    // Opens the view at the given size, bound to the fixture's states through the three test
    // names. A missing preview or a QML warning fails the test but does not stop it. Rows that the
    // view should have from the start must be stored before this call.
    std::unique_ptr<QQuickWindow> showView(QSize size) {
        auto window = harness.show("import Brixo.Tickets",
                                   "SnackbarHost { id: bars; z: 1 }\nTicketSettingsView { objectName: \"view\"; "
                                   "anchors.fill: parent; appSettings: testSettings; repositories: testRepositories; "
                                   "taxes: testTaxes; snackbars: bars }",
                                   {{"testSettings", QVariant::fromValue(&settings)},
                                    {"testRepositories", QVariant::fromValue(&providers)},
                                    {"testTaxes", QVariant::fromValue(&taxes)}},
                                   size);
        EXPECT_NE(ScreenHarness::find(*window, QStringLiteral("ticketPreview")), nullptr);
        expectNoWarnings();
        return window;
    }
    // Waits up to three seconds for the item, because parts of the view appear only after loading
    // or a change of layout. It gives null when the time runs out, so callers check the result
    // before they use it.
    static QQuickItem* named(QQuickWindow& window, const QString& name) {
        QQuickItem* found = nullptr;
        [[maybe_unused]] const bool seen = QTest::qWaitFor(
            [&] { return (found = ScreenHarness::findNamed(window.contentItem(), name)) != nullptr; },
                        3000);
        return found;
    }
    // The box is in scene coordinates, so items with different parents can be compared. A null
    // item gives an empty box at the origin.
    static QRectF boxOf(QQuickItem* item) { return item ? item->mapRectToScene(item->boundingRect()) : QRectF(); }
    // Clicks the item once two frames in a row drew it at the same place: under load the tiles may still be
    // taking their sizes, and a click at a place taken too early lands on another tile's switch.
    static bool clickSettled(QQuickWindow& window, QQuickItem* item) {
        if (!item)
            return false;
        QRectF drawnAt;
        int sameFrames = 0;
        // The window is the context object, so the lambda runs on the window's thread even when a
        // render thread emits the signal. It uses local variables by reference and must be
        // disconnected before this function returns.
        const auto frames = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            const QRectF now = boxOf(item);
            // The first frame only records the place and the next two must match it: the count
            // goes 0, 1, 2. Any move, or a window that is not exposed, starts it again at 0.
            sameFrames = now == drawnAt && window.isExposed() ? sameFrames + 1 : 0;
            drawnAt = now;
        });
        const bool settled = QTest::qWaitFor(
            [&] {
                // A still scene draws no frames, so each poll asks for one; otherwise the count
                // would stop.
                window.update();
                return sameFrames >= 2;
            },
            5000);
        QObject::disconnect(frames);
        return settled && ScreenHarness::click(window, item);
    }
    void store(const TicketConfig& config) {
        scope.db.execute(QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('ticketConfig', ?)"),
                         {config.toJson()});
    }
    // Gives no value while no layout has been saved, which is different from a saved default.
    std::optional<QString> stored() {
        const SqlValue value =
            scope.db.scalar(QStringLiteral("SELECT value FROM app_settings WHERE key = 'ticketConfig'"));
        const auto* text = std::get_if<QString>(&value);
        return text ? std::optional<QString>(*text) : std::nullopt;
    }
    // Looks at the file only; what the view shows is checked separately by each test.
    bool storedBecomes(const TicketConfig& config) {
        return QTest::qWaitFor([&] { return stored() == config.toJson(); }, 5000);
    }
    static void expectNoWarnings() {
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join(u'\n').toStdString();
    }

    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    AppSettingsState settings{providers};
    TaxState taxes{providers};
    // Declared last so that the engine is destroyed first, while the states its objects are bound
    // to still exist.
    ScreenHarness harness;
};

// Tests both sides of the limit: 799 gives the narrow layout and 800 the wide one.
TEST_F(TicketSettingsScreenTest, BelowAWidthOf800OneColumnCarriesTheListsHeading) {
    auto window = showView({799, 900});
    ASSERT_NE(named(*window, QStringLiteral("ticketSettingsNarrow")), nullptr);
    QQuickItem* heading = named(*window, QStringLiteral("elementsHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->isVisible());
    EXPECT_EQ(heading->property("text").toString(), "Elementos del ticket");
    // Embedded, the list stands at its full height: its last tile below the preview.
    EXPECT_GT(boxOf(named(*window, QStringLiteral("elementTile_thankYouMessage"))).top(),
              boxOf(named(*window, QStringLiteral("ticketPreview"))).bottom());

    // The same window is resized, so the layouts have to change places in an open view.
    window->resize(800, 900);
    ASSERT_NE(named(*window, QStringLiteral("ticketSettingsWide")), nullptr);
    // Looked up without waiting: once the wide layout is there, the narrow one's heading must
    // already be gone.
    EXPECT_EQ(ScreenHarness::findNamed(window->contentItem(), QStringLiteral("elementsHeading")), nullptr);
    const QRectF list = boxOf(named(*window, QStringLiteral("elementsList")));
    const QRectF preview = boxOf(named(*window, QStringLiteral("ticketPreview")));
    EXPECT_GT(preview.left(), list.right());
    // In the wide layout the preview has a fixed width and does not grow with the window.
    EXPECT_DOUBLE_EQ(preview.width(), 280);
    expectNoWarnings();
}

// The logo's handle dragged down between the address and the phone: the drop stores reorder(0, 3).
TEST_F(TicketSettingsScreenTest, DroppingTheLogoBetweenAddressAndPhoneStoresThatOrder) {
    auto window = showView({1280, 900});
    QQuickItem* logo = named(*window, QStringLiteral("elementTile_logo"));
    QQuickItem* address = named(*window, QStringLiteral("elementTile_businessAddress"));
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(address, nullptr);
    QQuickItem* handle = ScreenHarness::findNamed(logo, QStringLiteral("dragHandleArea"));
    ASSERT_NE(handle, nullptr);
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    // The distance between the two centres plus 4 pixels, so that the logo ends just past the
    // middle of the address and drops after it, not before it.
    const int distance = int(boxOf(address).center().y() - boxOf(logo).center().y()) + 4;
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    // Moves in small steps with the event loop running between them, so the list can follow the
    // drag as it would a hand.
    for (int step = 4; step <= distance; step += 4) {
        QTest::mouseMove(window.get(), start + QPoint(0, step));
        QTest::qWait(5);
    }
    // Released at the exact distance, since the loop may stop up to 3 pixels short: for 150 its
    // last step is 148.
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start + QPoint(0, distance));
    EXPECT_TRUE(storedBecomes(TicketConfig().withOrder(movedElement(TicketConfig().order(), 0, 3))))
        << stored().value_or("(none)").toStdString();
    expectNoWarnings();
}

TEST_F(TicketSettingsScreenTest, TheResetAsksFirstAndOnlyAConfirmationStoresTheDefault) {
    // Starts from a layout that is not the default, so that both a wrong reset and a missing one
    // would show in the stored row.
    const TicketConfig edited = TicketConfig().withDisabled(TicketElement::logo, true);
    store(edited);
    auto window = showView({900, 900});
    ASSERT_TRUE(ScreenHarness::click(*window, named(*window, QStringLiteral("resetTicketButton"))));
    QQuickItem* dialogText = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (dialogText = ScreenHarness::findText(window->contentItem(),
                                                         "¿Volver a la configuración por defecto del ticket?"));
        }, test::loadedWaitMs));
    EXPECT_NE(ScreenHarness::findText(window->contentItem(), "Restablecer configuración"), nullptr);
    // Gives the dialog time to finish opening before its buttons are clicked.
    QTest::qWait(300);
    ASSERT_TRUE(ScreenHarness::click(*window, ScreenHarness::findText(window->contentItem(), "Cancelar")));
    // The text item is read again after the dialog closes, so this relies on the dialog being
    // hidden and not destroyed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogText->isVisible(); }, test::loadedWaitMs));
    // Time for a write that should not happen to reach the file, or the check below would prove
    // little.
    QTest::qWait(100);
    EXPECT_EQ(stored(), edited.toJson());

    ASSERT_TRUE(ScreenHarness::click(*window, named(*window, QStringLiteral("resetTicketButton"))));
    QTest::qWait(300);
    ASSERT_TRUE(ScreenHarness::click(*window, ScreenHarness::findText(window->contentItem(), "Restablecer")));
    EXPECT_TRUE(storedBecomes(TicketConfig()));
    expectNoWarnings();
}

// The item lines' switch cannot move and the taxes tile has none of its own; it shows at half opacity
// until a tax is switched on. The thank-you field is read-only while its element is off.
TEST_F(TicketSettingsScreenTest, TilesShowWhatPrintsAndTheFieldWhetherItCanBeEdited) {
    scope.db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate, is_active) VALUES ('iva', 'IVA', 16, 1)"));
    // Stored before the view opens, so the field has to come up read-only without any click.
    store(TicketConfig().withDisabled(TicketElement::thankYouMessage, true));
    auto window = showView({1280, 900});
    EXPECT_EQ(named(*window, QStringLiteral("elementsCount"))->property("text"), "15 elementos");

    QQuickItem* field = named(*window, QStringLiteral("thankYouField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->property("readOnly").toBool());
    QQuickItem* hint = named(*window, QStringLiteral("thankYouHint"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text"), "Activa \"Mensaje de agradecimiento\" para editar este texto.");

    QQuickItem* items = named(*window, QStringLiteral("elementTile_items"));
    QQuickItem* itemsSwitch = ScreenHarness::findNamed(items, QStringLiteral("elementSwitch"));
    ASSERT_NE(itemsSwitch, nullptr);
    // The click has to land on the switch itself, or an unchanged switch would prove nothing.
    ASSERT_TRUE(clickSettled(*window, itemsSwitch));
    QTest::qWait(100);
    EXPECT_TRUE(itemsSwitch->property("checked").toBool());
    // The file still holds exactly the layout stored at the start, so the click wrote nothing.
    EXPECT_EQ(stored(), TicketConfig().withDisabled(TicketElement::thankYouMessage, true).toJson());

    QQuickItem* taxesTile = named(*window, QStringLiteral("elementTile_taxes"));
    // The taxes tile also contains a switch item, but hidden, so the test asks for its visibility
    // and not its absence.
    EXPECT_FALSE(ScreenHarness::findNamed(taxesTile, QStringLiteral("elementSwitch"))->isVisible());
    QQuickItem* content = ScreenHarness::findNamed(taxesTile, QStringLiteral("tileContent"));
    EXPECT_DOUBLE_EQ(content->opacity(), 0.5);
    QQuickItem* taxRow = named(*window, QStringLiteral("taxRow_iva"));
    ASSERT_NE(taxRow, nullptr);
    EXPECT_NE(ScreenHarness::findText(taxRow, "IVA (16%)"), nullptr);
    ASSERT_TRUE(clickSettled(*window, ScreenHarness::findNamed(taxRow, QStringLiteral("taxSwitch"))));
    // Polled, as the tile follows the change of the layout and may take several frames to reach
    // full opacity.
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->opacity() == 1.0; }, test::loadedWaitMs));
    EXPECT_NE(ScreenHarness::findText(taxesTile, "1 seleccionados"), nullptr);
    // The new layout keeps the thank-you element off: an edit adds to the stored layout and does
    // not start from the default.
    EXPECT_TRUE(storedBecomes(
        TicketConfig().withDisabled(TicketElement::thankYouMessage, true).withTaxVisible("iva", true)));
    expectNoWarnings();
}

// A layout that could not be written says so and shows the stored one again.
TEST_F(TicketSettingsScreenTest, AFailedWriteShowsItsErrorAndTheStoredLayout) {
    auto window = showView({900, 900});
    // Every insert into the settings table now fails with this message, while reads still work. It
    // is created after the view has opened, so only the save is affected.
    scope.db.execute(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON app_settings BEGIN "
                                    "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    auto* view = named(*window, QStringLiteral("view"));
    auto* model = view->property("model").value<TicketSettingsModel*>();
    ASSERT_NE(model, nullptr);
    // Connected before the click, so the signal cannot be missed.
    QSignalSpy failures(model, &TicketSettingsModel::saveFailed);
    QQuickItem* logoSwitch =
        ScreenHarness::findNamed(named(*window, QStringLiteral("elementTile_logo")), QStringLiteral("elementSwitch"));
    ASSERT_TRUE(ScreenHarness::click(*window, logoSwitch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, test::loadedWaitMs));
    // The message is taken from the signal and then looked for on the screen, so the test does not
    // depend on its wording.
    const QString message = failures.front().front().toString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenHarness::findText(window->contentItem(), message); }, test::loadedWaitMs))
        << message.toStdString();
    // Nothing was ever stored, so going back to the stored layout means the default, in which the
    // logo is on.
    EXPECT_TRUE(logoSwitch->property("checked").toBool());
    EXPECT_EQ(stored(), std::nullopt);
    expectNoWarnings();
}

TEST_F(TicketSettingsScreenTest, ScreensInBothThemesAtThreeWidths) {
    // A small picture made here and stored as base64 text, so the preview has a logo that can be
    // decoded.
    const QByteArray png = test::pngBytes({40, 20}, QColor(0x1976D2));
    scope.db.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES ('businessName', 'Café Sol'), "
                                    "('businessAddress', 'Av. Central 12'), ('businessPhone', '555-0101'), "
                                    "('businessLogo', ?)"),
                     {QString::fromLatin1(png.toBase64())});
    // One tax for each state: iva is active, serv is active but not chosen for the ticket, old is
    // active but past its end date, and off is inactive.
    scope.db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate, is_active, end_date) VALUES "
                                    "('iva', 'IVA', 16, 1, NULL), ('serv', 'Servicio', 10, 1, NULL), "
                                    "('old', 'Viejo', 12.5, 1, 1000), ('off', 'Apagado', 5, 0, NULL)"));
    // The expired tax is switched on as well, to show that being chosen is not enough to be
    // printed.
    store(TicketConfig().withTaxVisible("iva", true).withTaxVisible("old", true));
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        // 400 gives the narrow layout, 900 and 1280 the wide one; with two themes that makes six
        // windows.
        for (const int width : {400, 900, 1280}) {
            // Made inside the loop, so each window is closed before the next one opens over the
            // same states.
            auto window = showView({width, 900});
            QQuickItem* old = named(*window, QStringLiteral("taxRow_old"));
            ASSERT_NE(old, nullptr);
            EXPECT_NE(ScreenHarness::findText(old, "Expirado"), nullptr);
            EXPECT_NE(ScreenHarness::findText(named(*window, QStringLiteral("taxRow_off")), "Inactivo"), nullptr);
            // The expired tax keeps its row, marked as such, in the list of taxes, but its line
            // must be missing from the preview.
            const QStringList lines = ScreenHarness::texts(named(*window, QStringLiteral("ticketPreview")));
            EXPECT_TRUE(lines.contains("IVA (16%):")) << lines.join(u'|').toStdString();
            EXPECT_FALSE(lines.contains("Viejo (12.5%):"));
            EXPECT_TRUE(lines.contains("$20.16"));
            // The names carry width and theme, as in ticket_settings_400_light, so the six
            // pictures do not overwrite each other.
            EXPECT_TRUE(ScreenHarness::screenshot(
                *window, QStringLiteral("ticket_settings_%1_%2").arg(width).arg(QLatin1String(theme))));
        }
    }
    expectNoWarnings();
}

} // namespace
} // namespace brixo
