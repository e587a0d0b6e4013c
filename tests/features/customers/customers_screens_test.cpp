/*
 * Opens the customers view in a QML window and drives its dialogs through their methods and
 * signals, then checks texts, visibility and screenshots. The fixture owns the test database, the
 * repository providers and the search query, and hands the last two to the view. List rows come
 * from that database, while the details and edit dialogs show the map a test passes to them. Both
 * tests end by requiring that the harness collected no warnings.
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

// QML plugins linked in statically have to be imported by name, or the engine can't resolve their
// modules when the view is loaded.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CustomersPlugin)

namespace brixo {
namespace {

using test::ScreenHarness;

class CustomersScreensTest : public testing::Test {
protected:
    // The language is shared state that outlives a test: the second test ends with Japanese set,
    // so the destructor puts Spanish back for whatever runs next.
    CustomersScreensTest() { setCurrentLanguage(AppLanguage::es); }
    ~CustomersScreensTest() override { setCurrentLanguage(AppLanguage::es); }

    std::unique_ptr<QQuickWindow> showView(QSize size) {
        // The snippet refers to testProviders and testSearch by the names given in the map, so
        // both sides must change together. They are pointers to fixture members, so a window must
        // not be used after the fixture is gone.
        return harness.show("import Brixo.Customers",
                            "SnackbarHost { id: bars }\nCustomersView { anchors.fill: parent; repositories: "
                            "testProviders; search: testSearch; snackbars: bars }",
                            {{"testProviders", QVariant::fromValue(&providers)},
                             {"testSearch", QVariant::fromValue(&search)}},
                            size);
    }
    // An ASSERT returns from this helper alone, so the calling test goes on after a failure here.
    // An invalid QVariant, the default, calls the method without arguments, as showNew needs.
    static void open(QObject* dialog, const char* method, const QVariant& argument = {}) {
        ASSERT_TRUE(dialog);
        if (argument.isValid())
            QMetaObject::invokeMethod(dialog, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(dialog, method);
        // A popup's opened turns true after its enter transition, so later checks and screenshots
        // see the finished dialog.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs)) << method;
    }
    static void close(QObject* dialog) {
        QMetaObject::invokeMethod(dialog, "close");
        // Runs the event loop for a moment, so that closing can proceed before the next dialog is
        // opened.
        QTest::qWait(50);
    }

    // Members are built in this order: providers takes the database, interceptor and mode out of
    // scope, so scope has to come first and is destroyed last.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    SearchQuery search;
    ScreenHarness harness;
};

TEST_F(CustomersScreensTest, EmptyListRowsDetailsAndDialogsAtThreeWidths) {
    // The empty state has to be checked before the insert below, because the same database serves
    // the whole test.
    for (const int width : {400, 900, 1280}) {
        auto window = showView({width, 800});
        ASSERT_TRUE(window);
        ASSERT_TRUE(ScreenHarness::find(*window, "customersEmpty"));
        EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "No hay clientes registrados"));
        EXPECT_TRUE(ScreenHarness::find(*window, "customers_create"));
        EXPECT_TRUE(ScreenHarness::screenshot(*window, QStringLiteral("customers_empty_%1").arg(width)));
    }
    scope.db.execute("INSERT INTO customers (id, name, phone, default_discount_type, default_discount_value, "
                     "created_at) VALUES ('c1', 'José Pérez', '555-1234', 'percentage', 12.5, 1709634600), "
                     "('c2', 'Ana', NULL, 'fixed', 250, 1709721000)");
    // Repeats row c1 in the form the dialogs take: 1709634600 seconds becomes a QDateTime and the
    // discount stays the number 12.5.
    const QVariantMap percentage{{"id", "c1"},
                                 {"name", "José Pérez"},
                                 {"phone", "555-1234"},
                                 {"discountType", "percentage"},
                                 {"discountValue", 12.5},
                                 {"createdAt", QDateTime::fromSecsSinceEpoch(1709634600)}};
    // Only the map turns into a fixed discount of 250. Row c1 stays a percentage, so the second
    // details pass shows that the dialog follows its argument.
    QVariantMap fixed = percentage;
    fixed.insert("discountType", "fixed");
    fixed.insert("discountValue", 250.0);
    for (const int width : {400, 900, 1280}) {
        SCOPED_TRACE(width);
        const QString suffix = QString::number(width);
        auto window = showView({width, 800});
        ASSERT_TRUE(window);
        // The rows arrive asynchronously, so the screenshot has to wait until a name is on screen.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return ScreenHarness::findText(window->contentItem(), "José Pérez") != nullptr; }, test::loadedWaitMs));
        EXPECT_TRUE(ScreenHarness::screenshot(*window, "customers_list_" + suffix));
        QObject* details = window->findChild<QObject*>("customerDetailsDialog");
        open(details, "show", percentage);
        EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "12.5%"));
        EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "Cliente desde"));
        EXPECT_TRUE(ScreenHarness::screenshot(*window, "customers_details_" + suffix));
        close(details);
        open(details, "show", fixed);
        EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "Descuento"));
        EXPECT_TRUE(ScreenHarness::screenshot(*window, "customers_details_fixed_" + suffix));
        close(details);
        QObject* editor = window->findChild<QObject*>("customerDialog");
        open(editor, "showEdit", percentage);
        EXPECT_EQ(editor->property("title").toString(), "Editar Cliente");
        // The same item is checked again after showNew: the dialog keeps the field and hides it
        // while no discount type is chosen.
        auto* value = window->findChild<QQuickItem*>("customerDiscountValue");
        ASSERT_TRUE(value);
        EXPECT_TRUE(value->isVisible());
        EXPECT_EQ(value->property("text").toString(), "12.5");
        EXPECT_EQ(value->property("label").toString(), "Porcentaje (%)");
        EXPECT_TRUE(ScreenHarness::screenshot(*window, "customers_edit_" + suffix));
        close(editor);
        open(editor, "showNew");
        EXPECT_EQ(editor->property("title").toString(), "Nuevo Cliente");
        EXPECT_FALSE(value->isVisible());
        close(editor);
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(CustomersScreensTest, MessagesShowUnderTheirFieldsAndTheFixedTextsStayInEveryLanguage) {
    // The dialog title and the discount label are expected in Spanish under all three languages,
    // while the field messages follow the current one.
    for (const AppLanguage language : {AppLanguage::es, AppLanguage::en, AppLanguage::ja}) {
        setCurrentLanguage(language);
        auto window = showView({900, 800});
        ASSERT_TRUE(window);
        QObject* editor = window->findChild<QObject*>("customerDialog");
        open(editor, "showNew");
        EXPECT_EQ(editor->property("title").toString(), "Nuevo Cliente");
        auto* type = window->findChild<QQuickItem*>("customerDiscountType");
        ASSERT_TRUE(type);
        // Emitting the signal runs the handler as a user's choice would. Index 2 is the fixed
        // amount, which the label below confirms.
        QMetaObject::invokeMethod(type, "activated", Q_ARG(int, 2));
        auto* value = window->findChild<QQuickItem*>("customerDiscountValue");
        ASSERT_TRUE(QTest::qWaitFor([&] { return value->isVisible(); }, test::loadedWaitMs));
        EXPECT_EQ(value->property("label").toString(), "Monto fijo");
        // Name and value are both still empty here, so one press has to bring up both messages.
        QMetaObject::invokeMethod(window->findChild<QQuickItem*>("saveCustomer"), "activated");
        auto* nameError = window->findChild<QQuickItem*>("customerNameError");
        ASSERT_TRUE(QTest::qWaitFor([&] { return nameError->isVisible(); }, test::loadedWaitMs));
        EXPECT_EQ(nameError->property("text").toString(), currentL10n().sElNombreEsObligatorio());
        EXPECT_EQ(window->findChild<QQuickItem*>("customerDiscountError")->property("text").toString(),
                  currentL10n().sIngreseUnValorValido());
        // The comparison with currentL10n() would also pass if the table held a wrong text, so the
        // Spanish wording is pinned literally once.
        if (language == AppLanguage::es) {
            EXPECT_EQ(nameError->property("text").toString(), "El nombre es obligatorio");
            EXPECT_TRUE(ScreenHarness::screenshot(*window, "customers_field_errors"));
        }
        // A refused save leaves the dialog open, so the input isn't lost.
        EXPECT_TRUE(editor->property("visible").toBool());
        close(editor);
    }
    // Three refused saves, one per language, must not have written a row.
    EXPECT_EQ(scope.db.count("customers"), 0);
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
