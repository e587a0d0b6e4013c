/*
 * Drives the areas page end to end over a test database: loads three areas, checks the counters
 * and badge contrast in both themes, then goes through the detail, delete and edit dialogs. The
 * page gets its data from the repositories and its actions from the area commands, whose cart and
 * comanda ports are replaced by classes that do nothing. The steps share one window and run in
 * sequence, so each dialog is closed before the next opens. The edit dialog comes last because the
 * discard question leaves it open.
 */
#include "core/components/inventory_item_view_model.h"
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/area_commands.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "data/records/comanda.h"
#include "data/repositories/sync_test_scope.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>

// Statically linked QML modules are dropped by the linker unless something refers to them, and the
// import in the test's QML would then fail at run time. The macros stand outside the namespace
// because they declare global symbols.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_AreasPlugin)

namespace brixo {
namespace {

// Each override is a coroutine that finishes at once, so a command awaiting the port continues
// without a cart behind it.
class IdleCarts : public OpenCartUpdates {
public:
    QCoro::Task<> refreshProductInCart(ProductViewModel) override { co_return; }
    QCoro::Task<> clearAreaForCartItems(QString) override { co_return; }
};

// Same idea for the comanda port: awaiting a delivery or a status change completes and changes
// nothing.
class NoMoves : public ComandaMoves {
public:
    QCoro::Task<> deliverComanda(Comanda) override { co_return; }
    QCoro::Task<> advanceStatus(Comanda, ComandaStatus) override { co_return; }
};

// Delegates hang in the visual tree only.
void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name)
        found.append(item);
    // A match does not end the descent, so named items nested inside another match are collected
    // too, parents before children.
    for (QQuickItem* child : item->childItems())
        collectNamed(child, name, found);
}

// An absent item gives an empty text instead of a crash, which lets the wait below poll while the
// page is still being built.
QString textOf(QQuickWindow& window, const char* name) {
    auto* item = window.findChild<QQuickItem*>(name);
    return item ? item->property("text").toString() : QString();
}

TEST(AreasScreensTest, AreasPageItsDialogsAndTheDiscardQuestion) {
    setCurrentLanguage(AppLanguage::en);
    test::SyncTestScope scope;
    // The providers, ports and commands are declared before the harness and the window. Locals are
    // destroyed in reverse, so the window goes first and its QML never holds pointers to destroyed
    // objects.
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    IdleCarts carts;
    NoMoves moves;
    AreaCommands commands{providers, carts, moves};
    for (const char* id : {"a1", "a2", "a3"})
        scope.db.addArea(id, QString("Área ") + id);
    // One of three areas is switched off, which gives the "3 areas" and "2 active" expected below
    // and puts both kinds of badge on the page.
    scope.db.execute("UPDATE areas SET active = 0, description = 'Pausada' WHERE id = 'a3'");

    test::ScreenHarness harness;
    auto window = harness.show("import Brixo.Areas",
                               "SnackbarHost { id: bars }\nAreasView { anchors.fill: parent; repositories: "
                               "testRepositories; commands: testCommands; snackbars: bars }",
                               {{"testRepositories", QVariant::fromValue(&providers)},
                                {"testCommands", QVariant::fromValue(&commands)}});
    ASSERT_TRUE(window);
    // The rows arrive through the event loop, so the count is polled. It is an ASSERT because the
    // badge checks need the loaded rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "areasCount") == "3 areas"; }, test::loadedWaitMs));
    EXPECT_EQ(textOf(*window, "activeCount"), "2 active");
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "areas_view"));
    // The "Activa" and "Inactiva" badges stay readable in both themes.
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        // Gives the bindings time to take the new theme's colors before they are read.
        QTest::qWait(20);
        QList<QQuickItem*> found;
        collectNamed(window->contentItem(), QStringLiteral("areaStatusBadge"), found);
        int badges = 0;
        for (QQuickItem* badge : found) {
            // value(0) yields null for a badge without children, where at(0) would abort, so the
            // ASSERT can report it.
            const QQuickItem* label = badge->childItems().value(0);
            ASSERT_TRUE(label);
            const QColor text = label->property("color").value<QColor>();
            const QColor back = badge->property("color").value<QColor>();
            // 4.5 to 1 is the WCAG AA minimum contrast for text of normal size.
            EXPECT_GE(test::ScreenHarness::contrastRatio(text, back), 4.5)
                << mode << " " << label->property("text").toString().toStdString();
            ++badges;
        }
        // With no badge found, the loop above would pass without checking anything; the count
        // rules that out.
        EXPECT_EQ(badges, 3) << mode;
    }
    // The theme object is shared, so the mode is put back for the screenshots that follow.
    BrixoTheme::instance()->setMode(QStringLiteral("light"));

    const QVariantMap area{{"id", "a1"},        {"name", "Área a1"},        {"description", ""},
                           {"iconCode", 62124}, {"colorValue", 0xFF388E3C}, {"hasColor", true},
                           {"active", true}};
    QObject* detail = window->findChild<QObject*>("areaDetailDialog");
    QMetaObject::invokeMethod(detail, "show", Q_ARG(QVariant, area));
    QTest::qWait(100);
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "areas_detail"));
    QMetaObject::invokeMethod(detail, "close");

    QObject* deletion = window->findChild<QObject*>("deleteAreaDialog");
    QMetaObject::invokeMethod(deletion, "open");
    QTest::qWait(100);
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "areas_delete"));
    QMetaObject::invokeMethod(deletion, "close");

    // Only the switch changed: leaving asks whether to discard.
    QObject* editor = window->findChild<QObject*>("areaEditDialog");
    QMetaObject::invokeMethod(editor, "showEdit", Q_ARG(QVariant, area));
    // The guard arms once the dialog has finished opening (after its enter transition).
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->property("opened").toBool(); }, test::loadedWaitMs));
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "areas_edit"));
    auto* toggle = window->findChild<QQuickItem*>("areaActive");
    ASSERT_TRUE(toggle);
    // In Qt Quick Controls toggle() flips the checked state, but toggled is emitted only for user
    // input. It is invoked by hand so that handlers listening for the user's change run as well.
    QMetaObject::invokeMethod(toggle, "toggle");
    QMetaObject::invokeMethod(toggle, "toggled");
    QMetaObject::invokeMethod(editor, "requestClose", Q_ARG(QVariant, QVariant()));
    // The objects are listed anew at each poll, since the question may be created on demand. QML
    // appends a generated suffix to its class names, hence the prefix match, and visibility tells
    // an open dialog from one that merely exists.
    const auto asked = [&] {
        const QList<QObject*> objects = window->findChildren<QObject*>();
        return std::any_of(objects.begin(), objects.end(), [](const QObject* dialog) {
            return QString(dialog->metaObject()->className()).startsWith("DiscardChangesDialog") &&
                   dialog->property("visible").toBool();
        });
    };
    EXPECT_TRUE(QTest::qWaitFor(asked, test::loadedWaitMs));
    // Asking must not close the editor: it stays visible behind the question until the user
    // decides.
    EXPECT_TRUE(editor->property("visible").toBool());
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "areas_discard"));
    // Checked last so that QML warnings from any of the steps above fail the test.
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
