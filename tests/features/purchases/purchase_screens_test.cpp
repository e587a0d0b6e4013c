/*
 * Drives the purchase models and the purchases page against a test database, from filling a form
 * to the rows, stocks and prices that end up stored. The fixture seeds one ingredient and one
 * product, and wires filter, services and users into a small facade that stands in for the
 * application's. Model tests act on a form, list or detail and call settle() before they look,
 * since loading and saving finish later. Page tests open a window, call the page's QML functions
 * and read back the dialogs. The expected numbers all start from the fixture's stocks of 10 and 5.
 */
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "core/router/route_names.h"
#include "core/router/route_pages.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "core/theme/brixo_theme.h"
#include "data/daos/dao_support.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/purchase_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "features/purchases/purchase_detail_model.h"
#include "features/purchases/purchase_form_model.h"
#include "features/purchases/purchase_services.h"
#include "features/purchases/purchases_model.h"
#include "list_screen_fixture.h"

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <string_view>

// A statically linked QML plugin must be named in the executable, or the linker may drop it and
// the page's imports fail at run time.
Q_IMPORT_QML_PLUGIN(Brixo_PurchasesPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ListFiltersPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)

namespace brixo::test {

// What the purchases page reads of the application facade.
class PurchaseScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* purchasesFilter MEMBER purchasesFilter CONSTANT)
    Q_PROPERTY(QObject* purchaseServices MEMBER purchaseServices CONSTANT)
    Q_PROPERTY(QObject* userList MEMBER userList CONSTANT)

public:
    // Plain pointers that own nothing. The properties are CONSTANT, so QML gets no change signal:
    // they have to be set before a page is shown.
    QObject* purchasesFilter = nullptr;
    QObject* purchaseServices = nullptr;
    QObject* userList = nullptr;
};

namespace {

// Adds the purchase data and services to the list screen fixture. GoogleTest builds a new fixture
// for each test, so a test may rename tables or change stocks without putting them back.
class PurchaseScreensTest : public ListScreenTest {
protected:
    // Starts with 10 kg of Harina and 5 Refresco at a buying price of 12.00. The updates give both
    // items the names by which the tests look them up in the picker.
    PurchaseScreensTest() {
        scope.db.addUser("cash", "Caja");
        scope.db.addIngredient("i1", 10);
        scope.db.execute("UPDATE ingredients SET name = 'Harina', unit = 'kg' WHERE id = 'i1'");
        scope.db.addProduct("p1", 5, 12.0);
        scope.db.execute("UPDATE products SET name = 'Refresco' WHERE id = 'p1'");
        // The facade gets addresses of members, which live as long as the fixture does.
        facade.purchasesFilter = &filter;
        facade.purchaseServices = &services;
        facade.userList = &users;
    }
    // A stored purchase of Harina 2.5 at 4.00 and Refresco 3 at 1.50.
    QString addPurchase(std::optional<QString> notes) {
        // Each line carries either an ingredient id or a product id and leaves the other empty.
        // The total is 2.5 × 4.00 + 3 × 1.50 = 14.5, and the stocks rise from 10 to 12.5 and from
        // 5 to 8, the figures later tests compare with.
        return resultOf(providers.purchaseRepository()->createPurchase(
            {{{QString("i1"), std::nullopt, 2.5, 4.0}, {std::nullopt, QString("p1"), 3, 1.5}},
             notes,
             "admin",
             {}}));
    }
    // Reads the single value of a query as a double, for columns of stock, price and total.
    [[nodiscard]] double real(const QString& sql) { return dao::realValue(scope.db.scalar(sql)); }
    // The picker row of the item named so.
    static int rowOf(PurchaseFormModel& form, const QString& name) {
        // Goes through the choices the picker offers at this moment, so the catalogue has to be
        // loaded first. The first match wins.
        InventoryItemListModel* choices = form.choices();
        for (int row = 0; row < choices->rowCount(); ++row)
            if (choices->index(row).data(InventoryItemListModel::NameRole).toString() == name)
                return row;
        // A name that is not offered gives -1, which pick() hands on to choose() unchecked.
        return -1;
    }
    // Fills the add section the way a user would, without adding the line. The search is emptied
    // first, so that text left from an earlier pick does not narrow the choices rowOf() goes
    // through.
    void pick(PurchaseFormModel& form, const QString& name, const QString& quantity, const QString& price) {
        form.setSearchText(QString());
        // Choosing comes before the price, because choosing an item fills in its buying price and
        // would overwrite one typed earlier.
        form.choose(rowOf(form, name));
        form.setQuantityText(quantity);
        // An empty price leaves the one that choosing the item filled in.
        if (!price.isEmpty())
            form.setUnitPriceText(price);
    }

    // Fixes the route and the facade for the page tests. The base class is named in the call
    // because this one-argument version hides the base's function of the same name.
    std::unique_ptr<QQuickWindow> showPage(int width) {
        return ListScreenTest::showPage(routes::purchases, width, &facade);
    }

    // Declared before the services that take it: members are initialised in the order of their
    // declaration.
    MemoryWorkingTurnSource turns;
    PurchaseServices services{providers, auth, turns, users};
    PurchasesFilter filter;
    // Comes last, so it is destroyed before the filter and the services it points to.
    PurchaseScope facade;
};

// Follows one purchase from the picker to the tables: the lines and total in the form, the
// message, then the stored total, stocks and buying prices.
TEST_F(PurchaseScreensTest, TheFormRecordsTheTwoLinePurchase) {
    PurchaseFormModel form;
    form.setServices(&services);
    form.startNew();
    settle();
    // The picker has nothing to choose from until the catalogue is read, so going on while still
    // loading would make each pick fail.
    ASSERT_FALSE(form.loading());
    pick(form, "Harina", "2.5", "4.00");
    form.addLine();
    pick(form, "Refresco", "3", "1.50");
    form.addLine();
    ASSERT_EQ(form.lineCount(), 2);
    // Exact comparison of doubles holds here, since 2.5 × 4, 3 × 1.5 and their sum 14.5 are exact
    // in binary.
    EXPECT_EQ(form.lines()[0].toMap().value("total").toDouble(), 10.0);
    EXPECT_EQ(form.lines()[1].toMap().value("total").toDouble(), 4.5);
    EXPECT_EQ(form.total(), 14.5);
    // The spy starts just before submit, so the count of 1 belongs to the saving alone.
    QSignalSpy succeeded(&form, &PurchaseFormModel::succeeded);
    form.submit();
    settle();
    ASSERT_EQ(succeeded.count(), 1);
    EXPECT_EQ(succeeded[0][0].toString(), "Compra registrada exitosamente");
    // Once saved, the form has nothing left to ask about on closing.
    EXPECT_FALSE(form.dirty());
    EXPECT_EQ(real("SELECT total FROM purchases"), 14.5);
    EXPECT_EQ(real("SELECT stock FROM ingredients WHERE id = 'i1'"), 12.5);
    EXPECT_EQ(real("SELECT stock FROM products WHERE id = 'p1'"), 8.0);
    // A purchase also sets the item's buying price to the price paid: Refresco goes from 12.00 to
    // 1.50.
    EXPECT_EQ(real("SELECT unitary_price_buy FROM ingredients WHERE id = 'i1'"), 4.0);
    EXPECT_EQ(real("SELECT unitary_price_buy FROM products WHERE id = 'p1'"), 1.5);
    // The stock columns change directly, and no row is written to stock_movements.
    EXPECT_EQ(scope.db.count("stock_movements"), 0);
}

TEST_F(PurchaseScreensTest, AFailingCatalogueReadIsShownInPlaceOfThePicker) {
    // Renaming the table makes the catalogue query fail. It has to happen before startNew(), which
    // begins the read.
    scope.db.execute("ALTER TABLE ingredients RENAME TO ingredients_gone");
    PurchaseFormModel form;
    form.setServices(&services);
    form.startNew();
    settle();
    EXPECT_FALSE(form.loading()) << "no loading indicator for ever";
    EXPECT_TRUE(form.catalogueError().startsWith("Error: ")) << form.catalogueError().toStdString();
    EXPECT_EQ(form.choices()->rowCount(), 0);
}

TEST_F(PurchaseScreensTest, AddingChecksMergesAndResetsTheAddSection) {
    PurchaseFormModel form;
    form.setServices(&services);
    form.startNew();
    settle();
    // The steps run in order on one form, so the line counts build up. Refresco is a product and
    // takes whole numbers, so 2.5 is refused, while Harina in kg accepts it. A second Refresco at
    // 4.00 joins its line and the count stays 2; at 4.50 it opens a third.
    const struct {
        const char* item;
        const char* quantity;
        const char* price;
        const char* error;
        int lines;
    } steps[] = {
        {"Refresco", "2.5", "4.00", "Debe ser un número entero", 0},
        {"Harina", "2.5", "4.00", "", 1},
        {"Refresco", "2", "4.00", "", 2},
        {"Refresco", "1", "4.00", "", 2},
        {"Refresco", "1", "4.50", "", 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.item) + " " + step.quantity + " at " + step.price);
        pick(form, QString::fromUtf8(step.item), step.quantity, step.price);
        form.addLine();
        EXPECT_EQ(form.quantityError(), QString::fromUtf8(step.error));
        EXPECT_EQ(form.lineCount(), step.lines);
        // After a line is accepted the add section is back at quantity 1, with no price and no
        // item. The refused step is left out, as nothing was added.
        if (!*step.error) {
            EXPECT_EQ(form.quantityText(), "1");
            EXPECT_EQ(form.unitPriceText(), "");
            EXPECT_FALSE(form.hasSelection());
        }
    }
    // Steps three and four bring 2 and 1 at 4.00, which makes 3 on one line.
    EXPECT_EQ(form.draftLines()[1].quantity, 3.0) << "the same product at the same price summed";
    EXPECT_EQ(form.draftLines()[2].unitPrice, 4.5);

    // Chosen without pick(), to see the price the form fills in itself. It is still the fixture's
    // 12.00, because draft lines store nothing.
    form.choose(rowOf(form, "Refresco"));
    EXPECT_EQ(form.unitPriceText(), "12.00") << "its buying price";
    EXPECT_TRUE(form.canAdd());
    // The selection belongs to the search text it was made with: one more character drops it, and
    // with it the right to add.
    form.setSearchText(form.searchText() + "x");
    EXPECT_FALSE(form.hasSelection());
    EXPECT_FALSE(form.canAdd());
}

TEST_F(PurchaseScreensTest, AnEditKeepsAGoneItemsLineAndAsksOnlyOnceTouched) {
    const QString id = addPurchase(QStringLiteral("Pedido"));
    // Leaves the purchase line without any item, as after deleting the product, while the product
    // row stays so that its stock can be read below.
    scope.db.execute("UPDATE purchase_items SET product_id = NULL WHERE product_id = 'p1'");
    PurchaseFormModel form;
    form.setServices(&services);
    // Counts over both startEditOf() calls of this test, so a count still at 1 after the second
    // means that it opened nothing.
    QSignalSpy ready(&form, &PurchaseFormModel::editReady);
    form.startEditOf(id);
    settle();
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(form.title(), "Editar Compra");
    ASSERT_EQ(form.lineCount(), 2);
    EXPECT_EQ(form.lines()[0].toMap().value("name").toString(), "Harina");
    EXPECT_EQ(form.lines()[1].toMap().value("name").toString(), "Ítem eliminado");
    EXPECT_FALSE(form.dirty()) << "an untouched edit closes without asking";
    // Text in the search box is enough to make the form count as changed, even with the lines and
    // notes untouched.
    form.setSearchText("H");
    EXPECT_TRUE(form.dirty());
    form.setSearchText("");
    // Notes of blanks alone are stored as NULL, which the monostate check below confirms, instead
    // of as two spaces.
    form.setNotesText("  ");
    QSignalSpy succeeded(&form, &PurchaseFormModel::succeeded);
    form.submit();
    settle();
    ASSERT_EQ(succeeded.count(), 1);
    EXPECT_EQ(succeeded[0][0].toString(), "Compra actualizada exitosamente");
    EXPECT_EQ(scope.db.count("purchase_items"), 2) << "the gone item's line is kept";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(scope.db.scalar("SELECT notes FROM purchases")));
    // 8 is the fixture's 5 plus the 3 of the purchase. Saving the edit neither takes them back nor
    // adds them again.
    EXPECT_EQ(real("SELECT stock FROM products WHERE id = 'p1'"), 8.0)
        << "the line without item moves no stock";

    form.startEditOf("gone");
    settle();
    EXPECT_EQ(ready.count(), 1) << "a purchase deleted meanwhile opens nothing";
}

TEST_F(PurchaseScreensTest, RowActionsAndTheDetailFollowTheRole) {
    const QString id = addPurchase(std::nullopt);
    // List and detail are built once and live through the changes of user, so the test also covers
    // a role that changes under existing models.
    PurchasesModel list;
    list.setServices(&services);
    list.setFilter(&filter);
    settle();
    PurchaseDetailModel detail;
    detail.setServices(&services);
    // sheet is the number of quick actions and menu the number of menu entries. A cashier can look
    // but not change: one action and an empty menu.
    const struct {
        UserRole role;
        int sheet;
        int menu;
    } cases[] = {{UserRole::admin, 3, 2}, {UserRole::manager, 3, 2}, {UserRole::cashier, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.role));
        signIn(c.role);
        EXPECT_EQ(list.quickActions().size(), c.sheet);
        EXPECT_EQ(list.menuEntries().size(), c.menu);
        detail.load(id);
        settle();
        // The detail has to agree with the list: whoever gets menu entries there may change the
        // purchase here.
        EXPECT_EQ(detail.canChange(), c.menu > 0);
    }
    // The loop ends signed in as cashier, so this is the one action a cashier has left.
    EXPECT_EQ(list.quickActions()[0].toMap().value("text").toString(), "Ver detalle");
    EXPECT_EQ(detail.itemsTitle(), "Items (2)");
    EXPECT_EQ(detail.notes(), "") << "no Notas row";
    EXPECT_EQ(detail.lines()[1].toMap().value("quantityText").toString(), "3.0 × ");

    // Back to admin, so that canChange() turning false below comes from the purchase not being
    // found and not from the role.
    signIn(UserRole::admin);
    detail.load("gone");
    settle();
    EXPECT_EQ(detail.errorText(), "Compra no encontrada");
    EXPECT_FALSE(detail.canChange());
}

TEST_F(PurchaseScreensTest, TheTableSearchesNotesAndShowsMissingValuesAsDashes) {
    // The apostrophe is there on purpose: it has to pass through storing, searching and the
    // filter's description as an ordinary character.
    addPurchase(QStringLiteral("Pedido de O'Brien"));
    addPurchase(std::nullopt);
    filter.setUser(QStringLiteral("admin"));
    PurchasesModel list;
    list.setServices(&services);
    list.setFilter(&filter);
    // Read before settle(), while the user's name is unknown, so the description falls back to #
    // and the id. After loading it reads Ana.
    EXPECT_EQ(list.filterDescription(), "Usuario: #admin") << "while the users load";
    settle();
    SortableTableModel* table = list.table();
    ASSERT_EQ(table->rowCount(), 2);
    TableExport exported;
    // Puts the data handed over for export into a local variable, so that file name, subtitle and
    // cells can be checked. It has to be set before exportAs().
    table->setExporter([&](TableExport data) -> QCoro::Task<> {
        exported = std::move(data);
        co_return;
    });
    table->exportAs(SortableTableModel::Xls);
    settle();
    EXPECT_EQ(exported.fileName, "compras");
    EXPECT_EQ(exported.subtitle, "Usuario: Ana");
    ASSERT_EQ(exported.rows.size(), 2u);
    // The notes are collected first and then searched, so the check does not depend on the order
    // of the two purchases.
    QStringList notes;
    for (const auto& row : exported.rows)
        notes << std::get<QString>(row[4]);
    EXPECT_TRUE(notes.contains("")) << "no notes export empty";
    EXPECT_EQ(std::get<QString>(exported.rows[0][2]), "Ana");

    filter.setSearchQuery("O'Brien");
    settle();
    // Of the two purchases only the one whose notes contain the query stays.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->index(0, 4).data(SortableTableModel::TextRole).toString(), "Pedido de O'Brien");
    EXPECT_EQ(list.filterDescription(), "Usuario: Ana | Búsqueda: O'Brien");

    // Built by hand with an empty list of users and without notes. The row keeps an empty name for
    // sorting and the cell shows a dash; the export above leaves empty notes empty.
    const std::vector<PurchaseRow> rows =
        purchaseRows({Purchase{.id = "x", .total = 1, .userId = "nobody"}}, {});
    EXPECT_EQ(rows[0].userName, "") << "an unknown user sorts as empty";
    EXPECT_EQ(purchaseCellText(rows[0], 2), "-");
    EXPECT_EQ(purchaseCellText(rows[0], 4), "-");
}

TEST_F(PurchaseScreensTest, ADeleteTheStockGuardRefusesKeepsEverything) {
    const QString id = addPurchase(std::nullopt);
    // Undoing the purchase would take 3 from a stock of 1, which the delete refuses.
    scope.db.execute("UPDATE products SET stock = 1 WHERE id = 'p1'");
    PurchasesModel list;
    list.setServices(&services);
    list.setFilter(&filter);
    settle();
    QSignalSpy failed(&list, &PurchasesModel::failed);
    QSignalSpy succeeded(&list, &PurchasesModel::succeeded);
    list.confirmDelete(id);
    settle();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), "Error: Exception: Stock insuficiente para revertir el producto p1");
    EXPECT_EQ(scope.db.count("purchases"), 1);
    // Harina alone could be taken back. Its stock still at 12.5 shows that a refusal undoes or
    // skips the whole delete, not just the line at fault.
    EXPECT_EQ(real("SELECT stock FROM ingredients WHERE id = 'i1'"), 12.5);

    // With 5 in stock the 3 can be taken back, so the same call now succeeds.
    scope.db.execute("UPDATE products SET stock = 5 WHERE id = 'p1'");
    list.confirmDelete(id);
    settle();
    ASSERT_EQ(succeeded.count(), 1);
    EXPECT_EQ(succeeded[0][0].toString(), "Compra eliminada exitosamente");
    EXPECT_EQ(scope.db.count("purchases"), 0);
}

// Clicks through the delete in the real page: first cancelled, which must leave the detail open,
// then confirmed, which must close both dialogs and leave the empty list.
TEST_F(PurchaseScreensTest, DeletingFromTheDetailClosesBothDialogsAndCancelKeepsIt) {
    addPurchase(std::nullopt);
    auto window = showPage(1280);
    ASSERT_TRUE(window);
    QObject* detail = dialog(*window, "detailDialog");
    QObject* confirmation = dialog(*window, "confirmation");
    // Functions written in QML take their arguments as QVariant, so the row 0 is passed as one.
    QMetaObject::invokeMethod(page(*window), "showDetail", Q_ARG(QVariant, 0));
    settle();
    ASSERT_TRUE(detail->property("visible").toBool());
    QQuickItem* remove = ScreenHarness::findNamed(window->contentItem(), "purchaseDetailDelete");
    ASSERT_TRUE(remove && remove->isVisible());
    ASSERT_TRUE(ScreenHarness::click(*window, remove));
    // Lets the event loop run so that the confirmation can open before it is looked at.
    QTest::qWait(100);
    ASSERT_TRUE(confirmation->property("visible").toBool());
    // Invokes the dialog's answer directly, in place of a click on its button.
    QMetaObject::invokeMethod(confirmation, "negative");
    QTest::qWait(300);
    EXPECT_FALSE(confirmation->property("visible").toBool());
    EXPECT_TRUE(detail->property("visible").toBool()) << "cancel keeps the detail";

    // The same button can be clicked again because cancelling left the detail open.
    ASSERT_TRUE(ScreenHarness::click(*window, remove));
    QTest::qWait(100);
    QMetaObject::invokeMethod(confirmation, "positive");
    settle();
    // settle() covers the delete itself, and the extra wait gives both dialogs time to close.
    QTest::qWait(300);
    EXPECT_FALSE(confirmation->property("visible").toBool());
    EXPECT_FALSE(detail->property("visible").toBool());
    EXPECT_EQ(scope.db.count("purchases"), 0);
    EXPECT_TRUE(ScreenHarness::findNamed(window->contentItem(), "purchasesEmpty")->isVisible());
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// The list, the detail and the form at three widths in both themes; written for a look.
// The notes take line breaks as typed, and show two lines before they scroll.
TEST_F(PurchaseScreensTest, TheNotesKeepTheLinesTyped) {
    // One line of notes to start from; the test then types a second and looks at the text in the
    // model and the room on screen.
    addPurchase(QStringLiteral("Pedido"));
    auto window = showPage(1280);
    ASSERT_TRUE(window);
    QMetaObject::invokeMethod(page(*window), "runAction", Q_ARG(QVariant, QStringLiteral("edit")),
                              Q_ARG(QVariant, 0));
    settle();
    QTest::qWait(200);
    QQuickItem* notes = named(*window, "purchaseNotes");
    ASSERT_TRUE(notes && notes->isVisible());
    EXPECT_EQ(notes->property("text").toString(), "Pedido");
    // Key events go to the item with focus. Ctrl+End then puts the cursor behind Pedido, so that
    // Return starts a new line there.
    notes->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // A string_view stops before the closing NUL, which a loop over the bare literal would send as
    // one more key.
    for (const char key : std::string_view("urgente"))
        QTest::keyClick(window.get(), key);
    // Reads the form model behind the dialog, so the typed text is seen to have reached the model
    // and not just the text field.
    QObject* form = dialog(*window, "formDialog")->property("form").value<QObject*>();
    EXPECT_EQ(form->property("notesText").toString(), "Pedido\nurgente");
    EXPECT_TRUE(dialog(*window, "formDialog")->property("visible").toBool())
        << "Enter breaks the line, no more";
    const QFontMetricsF metrics(notes->property("font").value<QFont>());
    // The parent is the area in view. Its height is measured against the font in use, so the check
    // holds for other font sizes.
    EXPECT_GE(notes->parentItem()->height(), 2 * metrics.lineSpacing()) << "two lines in view";
}

TEST_F(PurchaseScreensTest, ScreensRenderAtThreeWidthsInBothThemes) {
    addPurchase(QStringLiteral("Pedido de O'Brien"));
    for (const char* theme : {"light", "dark"}) {
        // The mode is set before the window is made, so that each page is built in the theme it is
        // pictured in.
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const int width : {400, 900, 1280}) {
            SCOPED_TRACE(std::to_string(width) + theme);
            // Gives names such as purchases_400_light, so that no picture replaces another.
            const QString suffix = QStringLiteral("%1_%2").arg(width).arg(QLatin1String(theme));
            auto window = showPage(width);
            ASSERT_TRUE(window);
            EXPECT_TRUE(ScreenHarness::findNamed(window->contentItem(), "purchasesTable")->isVisible());
            ScreenHarness::screenshot(*window, "purchases_" + suffix);
            QMetaObject::invokeMethod(page(*window), "showDetail", Q_ARG(QVariant, 0));
            settle();
            ScreenHarness::screenshot(*window, "purchase_detail_" + suffix);
            // The detail is closed first, to keep it out of the picture of the form.
            QMetaObject::invokeMethod(dialog(*window, "detailDialog"), "close");
            QMetaObject::invokeMethod(page(*window), "runAction", Q_ARG(QVariant, QStringLiteral("edit")),
                                      Q_ARG(QVariant, 0));
            settle();
            QTest::qWait(200);
            ScreenHarness::screenshot(*window, "purchase_form_" + suffix);
        }
    }
    // Checked once for all six windows, so a QML warning in any of them fails the test.
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo::test

#include "purchase_screens_test.moc"
