/*
 * Shows the suppliers view in a window, in Spanish, and checks what a user would see: the empty
 * state, the listed rows, and the details, edit and delete dialogs at three widths. The fixture
 * owns the database, the repository providers and the search text, and hands them to the QML
 * snippet under fixed names. Dialogs are looked up by object name and opened through their own QML
 * functions. The tests then wait for the loaded state before they read texts or take screenshots.
 */
#include "core/components/search_query.h"
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML modules must be imported by name, or the linker may drop them and the QML
// import fails at run time.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_SuppliersPlugin)

namespace brixo {
namespace {

using test::ScreenHarness;

class SuppliersScreensTest : public testing::Test {
protected:
    // Comes before a view is made, because the assertions below compare Spanish texts.
    SuppliersScreensTest() { setCurrentLanguage(AppLanguage::es); }

    // The view holds pointers to fixture members. Each test keeps the window in a local variable,
    // so the window goes before the members do.
    std::unique_ptr<QQuickWindow> showView(QSize size) {
        return harness.show("import Brixo.Suppliers",
                            "SnackbarHost { id: bars; objectName: \"bars\" }\nSuppliersView { anchors.fill: "
                            "parent; repositories: testProviders; search: testSearch; snackbars: bars }",
                            {{"testProviders", QVariant::fromValue(&providers)},
                             {"testSearch", QVariant::fromValue(&search)}},
                            size);
    }
    static QObject* dialog(QQuickWindow& window, const char* name) {
        return window.findChild<QObject*>(name);
    }
    // An invalid argument, the default, means the QML function is called without one. A failed
    // ASSERT here returns from this helper only; the calling test goes on.
    static void open(QObject* dialog, const char* method, const QVariant& argument = {}) {
        ASSERT_TRUE(dialog);
        if (argument.isValid())
            QMetaObject::invokeMethod(dialog, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(dialog, method);
        // A popup reports opened once its enter transition has ended, so a screenshot taken
        // afterwards does not catch it half faded in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs)) << method;
    }
    static void close(QObject* dialog) {
        QMetaObject::invokeMethod(dialog, "close");
        // A fixed pause that lets the closing run in the event loop; it does not check that the
        // dialog has gone.
        QTest::qWait(50);
    }

    // The order of declaration matters: the providers are built from the scope and must be
    // destroyed before it.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    SearchQuery search;
    ScreenHarness harness;
};

TEST_F(SuppliersScreensTest, EmptyListRowsDetailsAndDialogsAtThreeWidths) {
    // This round runs before the insert below, so the table is still empty at the three widths.
    for (const int width : {400, 900, 1280}) {
        auto window = showView({width, 800});
        ASSERT_TRUE(window);
        ASSERT_TRUE(ScreenHarness::find(*window, "suppliersEmpty"));
        EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "No hay proveedores registrados"));
        EXPECT_TRUE(ScreenHarness::find(*window, "suppliers_create"));
        EXPECT_TRUE(ScreenHarness::screenshot(*window, QStringLiteral("suppliers_empty_%1").arg(width)));
    }
    // The second supplier has only a name, which covers a row whose optional columns are NULL.
    scope.db.execute(
        "INSERT INTO suppliers (id, name, contact, phone, email, address, notes, created_at) VALUES "
        "('s1', 'Distribuidora Central', 'Luis Gómez', '555-1234', 'ventas@central.com', "
        "'Calle 1 #23', 'Entrega los lunes', 1709634600), ('s2', 'Panadería Sol', NULL, NULL, "
        "NULL, NULL, NULL, 1709721000)");
    // Repeats the stored values of s1 in the form the dialogs take: createdAt is a date and time
    // here, while the column holds seconds.
    const QVariantMap full{{"id", "s1"},
                           {"name", "Distribuidora Central"},
                           {"contact", "Luis Gómez"},
                           {"phone", "555-1234"},
                           {"email", "ventas@central.com"},
                           {"address", "Calle 1 #23"},
                           {"notes", "Entrega los lunes"},
                           {"createdAt", QDateTime::fromSecsSinceEpoch(1709634600)}};
    for (const int width : {400, 900, 1280}) {
        SCOPED_TRACE(width);
        const QString suffix = QString::number(width);
        auto window = showView({width, 800});
        ASSERT_TRUE(window);
        // Rows arrive after the window is shown, so wait for a name before the screenshot.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return ScreenHarness::findText(window->contentItem(), "Panadería Sol") != nullptr; }, test::loadedWaitMs));
        EXPECT_TRUE(ScreenHarness::screenshot(*window, "suppliers_list_" + suffix));
        QObject* details = dialog(*window, "supplierDetailsDialog");
        open(details, "show", full);
        EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "Proveedor desde"));
        // 1709634600 is 5 March 2024, 10:30 UTC, shown with the day first.
        EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "05/03/2024"));
        EXPECT_TRUE(ScreenHarness::screenshot(*window, "suppliers_details_" + suffix));
        close(details);
        QObject* editor = dialog(*window, "supplierDialog");
        open(editor, "showEdit", full);
        EXPECT_EQ(editor->property("title").toString(), "Editar Proveedor");
        EXPECT_TRUE(ScreenHarness::screenshot(*window, "suppliers_edit_" + suffix));
        close(editor);
        open(editor, "showNew");
        EXPECT_EQ(editor->property("title").toString(), "Nuevo Proveedor");
        close(editor);
        QObject* confirm = dialog(*window, "deleteSupplierDialog");
        open(confirm, "ask", full);
        EXPECT_EQ(confirm->property("message").toString(), "¿Eliminar a \"Distribuidora Central\"?");
        EXPECT_TRUE(ScreenHarness::screenshot(*window, "suppliers_delete_" + suffix));
        // Closed without confirming, so s1 is still there for the next width.
        close(confirm);
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(SuppliersScreensTest, ABlankNameShowsItsSnackbarAndKeepsTheDialogAsTyped) {
    auto window = showView({900, 800});
    ASSERT_TRUE(window);
    QObject* editor = dialog(*window, "supplierDialog");
    open(editor, "showNew");
    auto* contact = window->findChild<QQuickItem*>("supplierContact");
    ASSERT_TRUE(contact);
    contact->setProperty("text", "Luis");
    // Setting the text from code does not count as a user's edit, so the signal is raised by hand
    // to pass the value on.
    QMetaObject::invokeMethod(contact, "textEdited");
    QMetaObject::invokeMethod(window->findChild<QQuickItem*>("saveSupplier"), "activated");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ScreenHarness::findText(window->contentItem(), "El nombre es obligatorio") != nullptr; }, test::loadedWaitMs));
    EXPECT_TRUE(editor->property("visible").toBool());
    // The contact typed before the refused save must still be in the field.
    EXPECT_EQ(contact->property("text").toString(), "Luis");
    EXPECT_TRUE(ScreenHarness::screenshot(*window, "suppliers_name_required"));
    EXPECT_EQ(scope.db.count("suppliers"), 0);
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
