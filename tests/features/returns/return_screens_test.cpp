/*
 * Drives the return dialog's model, the list's model and the QML page against a seeded test
 * database. The fixture adds one sale and hands its services, filter and dialog requests to the
 * page through a small facade object. A test acts on a model, lets settle() run wherever the
 * answer comes later, then checks the model's signals and properties and often the database rows
 * behind them. The last two tests load the real page, one to read an accessible name and one to
 * take pictures.
 */
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "core/router/dialog_requests.h"
#include "core/router/route_names.h"
#include "core/router/route_pages.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "core/theme/brixo_theme.h"
#include "data/converters/date_time_converter.h"
#include "data/daos/dao_support.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/return_repository.h"
#include "data/repositories/sales_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "features/returns/return_dialog_model.h"
#include "features/returns/return_reason_style.h"
#include "features/returns/return_rows.h"
#include "features/returns/return_services.h"
#include "features/returns/returns_model.h"
#include "list_screen_fixture.h"
#include "signal_waits.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML plugins are dropped by the linker unless something refers to them; without
// these lines the page's imports would not resolve.
Q_IMPORT_QML_PLUGIN(Brixo_ReturnsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ListFiltersPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)

namespace brixo::test {

// What the returns page reads of the application facade.
class ReturnScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* returnsFilter MEMBER returnsFilter CONSTANT)
    Q_PROPERTY(QObject* returnServices MEMBER returnServices CONSTANT)
    Q_PROPERTY(QObject* userList MEMBER userList CONSTANT)
    Q_PROPERTY(QObject* transactionDetailRequests MEMBER transactionDetailRequests CONSTANT)

public:
    // The properties are CONSTANT and have no change signal, so the pointers must be set before a
    // page binds to them. The fixture does that in its constructor and keeps ownership of the
    // objects.
    QObject* returnsFilter = nullptr;
    QObject* returnServices = nullptr;
    QObject* userList = nullptr;
    QObject* transactionDetailRequests = nullptr;
};

namespace {

// A sale "5a1e0000-01" of one line of 3 units at 3.00 (total 9.00) of a product whose recipe takes 0.2 of an
// ingredient.
class ReturnScreensTest : public ListScreenTest {
protected:
    // The stocks set here, 5 for the product and 1 for the ingredient, are the baselines the tests
    // count from. The turn t1 is added before the sale, whose row names it.
    ReturnScreensTest() {
        scope.db.addUser("cash", "Caja");
        scope.db.addWorkingTurn("t1", "admin");
        scope.db.addIngredient("i1", 1);
        scope.db.addProduct("p1", 5);
        scope.db.execute("UPDATE products SET name = 'Refresco' WHERE id = 'p1'");
        scope.db.addRecipeLine("p1", "i1", 0.2);
        // The date puts this sale before the ones the search test adds, and the evidence REF-7 is
        // what the screenshot test searches for.
        addSale(sale, QDateTime(QDate(2024, 3, 31), QTime(18, 0)), "REF-7");
        scope.db.execute("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                         "VALUES ('l1', ?, 'p1', 3, 3.0, 9.0)",
                         {sale});
        facade.returnsFilter = &filter;
        facade.returnServices = &services;
        facade.userList = &users;
        facade.transactionDetailRequests = &details;
    }
    // The amounts are the same 9 for each sale, and no lines are added: a test that needs lines
    // inserts them itself.
    void addSale(const QString& id, const QDateTime& at, const char* evidence) {
        scope.db.execute("INSERT INTO sales (id, subtotal, total, amount_paid, change, working_turn_id, "
                         "payment_method, served_by_user_id, created_at, evidence, discount) VALUES "
                         "(?, 9, 9, 9, 0, 't1', 'cash', 'admin', ?, ?, 0)",
                         {id, dateTimeToSeconds(at), QString::fromLatin1(evidence)});
    }
    [[nodiscard]] double real(const QString& sql) { return dao::realValue(scope.db.scalar(sql)); }
    // The result is dereferenced unchecked, so the id must belong to a sale in the database. It is
    // read anew on each call and so carries what earlier returns changed.
    [[nodiscard]] QVariant transaction(const QString& id) {
        return QVariant::fromValue(*resultOf(providers.salesRepository()->getTransactionById(id)));
    }
    // The dialog opened with the sale, the line chosen `quantity` times, confirmed: the message it shows.
    QString returnOf(ReturnDialogModel& dialog, int quantity, const QString& notes = {}) {
        // Starting over on each call drops the earlier choice and takes the sale as it is now
        // stored, which lets a test make a second return with the same dialog.
        dialog.start(transaction(sale));
        settle();
        dialog.setChosen(0, quantity);
        dialog.setNotesText(notes);
        // The spies are attached just before confirm(), so they hold only the signals of this
        // attempt. An empty answer means that neither signal came, or came with an empty text.
        QSignalSpy succeeded(&dialog, &ReturnDialogModel::succeeded);
        QSignalSpy failed(&dialog, &ReturnDialogModel::failed);
        dialog.confirm();
        settle();
        if (!succeeded.isEmpty())
            return succeeded.front().front().toString();
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // Writes the row directly and not through the dialog, for tests that only need something to
    // list. The sale's returned amounts are not set here, the returns share one creation time, and
    // left-out notes are stored as NULL.
    void addReturn(const char* id, ReturnReason reason, double total, std::optional<QString> notes = {}) {
        scope.db.execute("INSERT INTO sale_returns (id, sale_id, reason, notes, user_id, created_at, total) "
                         "VALUES (?, ?, ?, ?, 'admin', 1711900000, ?)",
                         {QString::fromLatin1(id), sale, toName(reason),
                          notes ? SqlValue(*notes) : SqlValue(std::monostate()), total});
    }

    std::unique_ptr<QQuickWindow> showPage(int width) {
        return ListScreenTest::showPage(routes::returns, width, &facade);
    }

    // The first eight characters, 5a1e0000, are the short id that the dialog's subtitle shows.
    const QString sale = QStringLiteral("5a1e0000-01");
    // Built from objects the base fixture already holds, so it must not outlive them.
    ReturnServices services{providers, auth, scope.interceptor, users};
    DialogRequests details;
    ReturnsFilter filter;
    // Declared last and so destroyed first, before the filter, services and requests it points to.
    ReturnScope facade;
};

// Follows one return through its whole life. Two of the 3 units sold for 9.00 refund 6.00, raise
// the product's stock from 5 to 7 and the ingredient's from 1 to 1 + 2 × 0.2 = 1.4; deleting the
// return must bring each number back to its start.
TEST_F(ReturnScreensTest, AReturnGivesBackStockAndCountersAndItsDeleteUndoesThem) {
    ReturnDialogModel dialog;
    dialog.setServices(&services);
    dialog.start(transaction(sale));
    settle();
    dialog.setChosen(0, 2);
    EXPECT_EQ(dialog.total(), 6.0) << "shown as -$6.00";
    // Notes of blanks only count as no notes, which is why the column is expected to be NULL
    // below.
    EXPECT_EQ(returnOf(dialog, 2, "  "), "Devolución registrada correctamente");
    EXPECT_EQ(real("SELECT total FROM sale_returns"), 6.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(scope.db.scalar("SELECT notes FROM sale_returns")));
    EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT reason FROM sale_returns")), "customerRequest");
    EXPECT_EQ(real("SELECT returned_quantity FROM sale_items"), 2.0);
    EXPECT_EQ(real("SELECT returned_total FROM sales"), 6.0);
    EXPECT_EQ(scope.db.productStock("p1"), 7);
    // 0.2 has no exact binary form, so the ingredient's stock is compared with a tolerance, unlike
    // the product's whole units.
    EXPECT_NEAR(scope.db.ingredientStock("i1"), 1.4, 1e-9);
    const QString stored = dao::textValue(scope.db.scalar("SELECT id FROM sale_returns"));
    const std::vector<QString> journal = scope.journal("saleReturn");
    ASSERT_EQ(journal.size(), 1u) << "captured with the write";
    EXPECT_TRUE(journal[0].startsWith("create " + stored)) << journal[0].toStdString();

    // Of 3 sold 2 are already back, so 1 is left and asking for 2 is refused. The refusal comes on
    // confirming: choosing 2 is still accepted, as the dialog limits the choice by the quantity
    // sold. The checks after it show that nothing was written.
    EXPECT_EQ(returnOf(dialog, 2),
              "Error al registrar devolución: Exception: No se puede devolver más de lo vendido. Disponible: 1");
    EXPECT_EQ(scope.db.count("sale_returns"), 1);
    EXPECT_EQ(scope.db.productStock("p1"), 7);

    ReturnsModel list;
    list.setServices(&services);
    list.setFilter(&filter);
    settle();
    QSignalSpy deleted(&list, &ReturnsModel::succeeded);
    // The id read from the database above is what ties this deletion to the return made through
    // the dialog.
    list.confirmDelete(stored);
    settle();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.front().front().toString(), "Devolución eliminada exitosamente");
    EXPECT_EQ(scope.db.count("sale_returns"), 0);
    EXPECT_EQ(real("SELECT returned_quantity FROM sale_items"), 0.0);
    EXPECT_EQ(real("SELECT returned_total FROM sales"), 0.0);
    EXPECT_EQ(scope.db.productStock("p1"), 5);
    EXPECT_NEAR(scope.db.ingredientStock("i1"), 1.0, 1e-9);
}

// Shows that the return, its stock changes and its journal entry are written together or not at
// all.
TEST_F(ReturnScreensTest, AFailingCaptureLeavesNoReturn) {
    // The trigger aborts only journal rows of a saleReturn, so the failure strikes inside the
    // write of the return while other journal entries still pass.
    scope.db.execute("CREATE TRIGGER refuse_return BEFORE INSERT ON sync_logs WHEN NEW.entity_type = 'saleReturn' "
                     "BEGIN SELECT RAISE(ABORT, 'journal refused'); END");
    ReturnDialogModel dialog;
    dialog.setServices(&services);
    const QString message = returnOf(dialog, 1);
    EXPECT_TRUE(message.startsWith("Error al registrar devolución: ")) << message.toStdString();
    EXPECT_TRUE(message.contains("journal refused")) << message.toStdString();
    EXPECT_EQ(scope.db.count("sale_returns"), 0);
    EXPECT_EQ(scope.db.productStock("p1"), 5);
    // Sale and quantity survive the failure, so the user can confirm again without choosing anew.
    EXPECT_TRUE(dialog.hasSale()) << "the dialog keeps its choices";
    EXPECT_EQ(dialog.lines()[0].toMap().value("chosen").toInt(), 1);
}

TEST_F(ReturnScreensTest, TheSearchShowsTheTenNewestAndTheShortIds) {
    // Makes the ids c0ffee00xx to c0ffee10xx, one minute apart from 8:00 to 8:10. Eleven matches
    // are one more than the search shows, so the oldest, 00, must fall out, and the xx tail makes
    // the cut to eight characters visible.
    for (int i = 0; i < 11; ++i)
        addSale(QStringLiteral("c0ffee%1xx").arg(i, 2, 10, QLatin1Char('0')),
                QDateTime(QDate(2024, 4, 1), QTime(8, i)), "LOTE");
    ReturnDialogModel dialog;
    dialog.setServices(&services);
    // Started without a sale, the dialog is in search mode.
    dialog.start();
    EXPECT_EQ(dialog.subtitle(), "Busca una venta y selecciona los artículos a devolver");
    EXPECT_TRUE(dialog.results().isEmpty());
    EXPECT_FALSE(dialog.noResults()) << "an empty search shows nothing";
    // noResults() needs a search that was made and matched nothing; the empty text before it gives
    // no results but does not set it.
    dialog.setSearchText("nada-igual");
    settle();
    EXPECT_TRUE(dialog.noResults()) << "No se encontraron ventas.";
    dialog.setSearchText("LOTE");
    settle();
    const QVariantList results = dialog.results();
    ASSERT_EQ(results.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(results[i].toMap().value("title").toString(),
                  QStringLiteral("#c0ffee%1").arg(10 - i, 2, 10, QLatin1Char('0')))
            << "the newest first, cut to 8";
    EXPECT_TRUE(dialog.dirty());
    // Result 0 is the newest sale, number 10, since the list runs from 10 down to 01.
    dialog.selectResult(0);
    settle();
    EXPECT_EQ(dialog.saleTitle(), "Venta #c0ffee10");
    EXPECT_EQ(dialog.searchText(), "") << "choosing a sale empties the search";
    EXPECT_EQ(dialog.lines().size(), 0) << "a sale without lines";

    // The subtitle and dirty() are checked without settle(), so they must be right as soon as
    // start() returns, with nothing left over from the earlier search.
    dialog.start(transaction(sale));
    EXPECT_EQ(dialog.subtitle(), "Selecciona los artículos a devolver de la venta #5a1e0000");
    EXPECT_FALSE(dialog.dirty()) << "opened with a sale, untouched";
}

TEST_F(ReturnScreensTest, QuantitiesReasonAndNotesFollowTheDialogsRules) {
    // A second line with no product and a quantity of 0 covers two edge cases at once: the name
    // shown for a deleted product, and a line with nothing to give back.
    scope.db.execute("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                     "VALUES ('l2', ?, NULL, 0, 2.5, 0)",
                     {sale});
    ReturnDialogModel dialog;
    dialog.setServices(&services);
    dialog.start(transaction(sale));
    settle();
    ASSERT_EQ(dialog.lines().size(), 2);
    const QVariantMap first = dialog.lines()[0].toMap();
    EXPECT_EQ(first.value("name").toString(), "Refresco");
    EXPECT_EQ(first.value("soldText").toString(), "Vendidos: 3 × ");
    EXPECT_EQ(dialog.lines()[1].toMap().value("name").toString(), "Producto eliminado");
    EXPECT_EQ(dialog.reason(), "customerRequest");

    QSignalSpy failed(&dialog, &ReturnDialogModel::failed);
    // Nothing is chosen yet, so the dialog refuses at once; the signal is expected without
    // settle().
    dialog.confirm();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().front().toString(), "Selecciona al menos un artículo para devolver");

    const struct {
        int line;
        int asked;
        int kept;
        double total;
    } steps[] = {{0, 5, 3, 9.0}, {0, -1, 0, 0.0}, {1, 2, 0, 0.0}, {0, 1, 1, 3.0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.asked);
        dialog.setChosen(step.line, step.asked);
        EXPECT_EQ(dialog.lines()[step.line].toMap().value("chosen").toInt(), step.kept);
        EXPECT_EQ(dialog.total(), step.total);
    }
    // The dialog cannot choose units of such a line, so the rule is called directly: 2 × 2.5 =
    // 5.0.
    const std::vector<SaleItem> soldNever{SaleItem{.id = "z", .quantity = 0, .price = 2.5, .total = 0}};
    EXPECT_EQ(refundTotal(0.0, soldNever, {{"z", 2}}), 5.0) << "a line sold 0 times refunds its unit price";

    // clearSale() drops the sale and its quantities but keeps reason and notes, so the user can
    // pick another sale without entering them again. What is kept still counts as a change, hence
    // dirty().
    dialog.setReason("damaged");
    dialog.setNotesText("roto");
    dialog.clearSale();
    EXPECT_FALSE(dialog.hasSale());
    EXPECT_EQ(dialog.total(), 0.0);
    EXPECT_EQ(dialog.reason(), "damaged");
    EXPECT_EQ(dialog.notesText(), "roto");
    EXPECT_TRUE(dialog.dirty());
}

TEST_F(ReturnScreensTest, TheListsFiguresRolesDetailAndSaleFollowTheReturns) {
    // One return without notes and one with them; the detail check below relies on r1 having none.
    addReturn("r1", ReturnReason::damaged, 10);
    addReturn("r2", ReturnReason::other, 5, QStringLiteral("caja rota"));
    ReturnsModel list;
    list.setServices(&services);
    list.setFilter(&filter);
    settle();
    EXPECT_EQ(list.total(), 15.0);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.average(), 7.5);
    EXPECT_EQ(list.damaged(), 10.0);
    EXPECT_EQ(list.customerRequest() + list.error(), 0.0) << "other counts in the first three only";

    const struct {
        UserRole role;
        QStringList sheet;
        int menu;
    } cases[] = {{UserRole::admin, {"Ver detalle", "Eliminar"}, 1},
                 {UserRole::manager, {"Ver detalle", "Eliminar"}, 1},
                 {UserRole::cashier, {"Ver detalle"}, 0}};
    // The role changes while the list is alive, so actions and menu must follow the signed-in user
    // on each call. The cashier comes last on purpose of the refusal below: that role is still
    // signed in when requestDelete() is called.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.role));
        signIn(c.role);
        QStringList sheet;
        for (const QVariant& entry : list.quickActions())
            sheet << entry.toMap().value("text").toString();
        EXPECT_EQ(sheet, c.sheet);
        EXPECT_EQ(list.menuEntries().size(), c.menu);
    }
    QSignalSpy failed(&list, &ReturnsModel::failed);
    list.requestDelete("r1");
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().front().toString(), "Solo administradores y gerentes pueden eliminar devoluciones");

    SortableTableModel* table = list.table();
    // Column 3 holds the stored reason but sorts by its label. By stored name damaged would come
    // before other; by label Otro comes before Producto dañado, so other is first and row 1 is r1.
    table->sortBy(3);
    EXPECT_EQ(table->index(0, 3).data(SortableTableModel::TextRole).toString(), "other") << "\"Otro\" before \"Producto dañado\"";
    QVariantMap detail = list.detail(1);
    EXPECT_EQ(detail.value("reason").toString(), "Producto dañado");
    EXPECT_FALSE(detail.contains("notes")) << "no Notas row";
    EXPECT_EQ(detail.value("total").toString(), "$10.00");
    EXPECT_EQ(returnDetail(SaleReturn{.id = "x", .total = 12.5}).value("total").toString(), "$12.50");

    QSignalSpy found(&list, &ReturnsModel::transactionFound);
    list.openTransaction("missing");
    settle();
    EXPECT_EQ(found.size(), 0) << "a missing sale opens nothing";
    list.openTransaction(sale);
    // The first lookup has to finish before the row is changed, or both could see the same amount.
    // The second must then carry the new 4.0, which an answer kept from the first would not.
    settle();
    scope.db.execute("UPDATE sales SET returned_total = 4 WHERE id = ?", {sale});
    list.openTransaction(sale);
    settle();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[1][0].value<TransactionItem>().sale.returnedTotal, 4.0) << "read afresh each time";

    EXPECT_EQ(table->exportFileName(), "devoluciones");
    // The list holds the same filter object, so changes made to it here reach the list without
    // another call. The figures follow the filtered rows: no match means a count of 0.
    filter.setReason(ReturnReason::damaged);
    EXPECT_EQ(list.filterDescription(), "Motivo: Producto dañado");
    filter.setSearchQuery("sin coincidencias");
    settle();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.count(), 0);
}

// A screen reader reads the reason cell as the badge shows it, not the stored name.
TEST_F(ReturnScreensTest, TheReasonCellIsReadOutAsItsBadgesWord) {
    addReturn("r1", ReturnReason::customerRequest, 10);
    const auto window = showPage(1280);
    ASSERT_TRUE(window);
    QQuickItem* cell = nullptr;
    // Cells are created some time after the page loads, so the tree is searched again until one
    // turns up. The cell is recognised by its column and stored text, as that text stays in its
    // property whatever the badge shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            cell = ScreenHarness::findShown(window->contentItem(), [](QQuickItem* item) {
                return item->property("column").toInt() == 3 &&
                       item->property("text").toString() == QLatin1String("customerRequest");
            });
            return cell != nullptr;
        }, test::loadedWaitMs));
    QTest::qWait(50);
    // Accessible is an attached type, and its name can only be resolved through the imports of the
    // cell's own QML context.
    const QString spoken =
        QQmlProperty::read(cell, QStringLiteral("Accessible.name"), qmlContext(cell)).toString();
    EXPECT_EQ(spoken, ReturnReasonStyle::label(QStringLiteral("customerRequest")));
    // Guards the check above: it would also pass if label() merely gave the stored name back.
    EXPECT_NE(spoken, QStringLiteral("customerRequest"));
}

// The list, the detail and the dialog in both modes at three widths in both themes; written for a look.
TEST_F(ReturnScreensTest, ScreensRenderAtThreeWidthsInBothThemes) {
    addReturn("r1", ReturnReason::damaged, 10);
    addReturn("r2", ReturnReason::customerRequest, 5, QStringLiteral("caja rota"));
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const int width : {400, 900, 1280}) {
            SCOPED_TRACE(std::to_string(width) + theme);
            // Theme and width go into the file name, as in returns_400_light, so the six rounds of
            // four pictures do not overwrite each other.
            const QString suffix = QStringLiteral("%1_%2").arg(width).arg(QLatin1String(theme));
            auto window = showPage(width);
            ASSERT_TRUE(window);
            EXPECT_TRUE(ScreenHarness::findNamed(window->contentItem(), "returnsTable")->isVisible());
            ScreenHarness::screenshot(*window, "returns_" + suffix);
            // showDetail is a QML function, whose untyped parameters are passed as QVariant when
            // called from C++.
            QMetaObject::invokeMethod(page(*window), "showDetail", Q_ARG(QVariant, 0));
            QTest::qWait(150);
            ScreenHarness::screenshot(*window, "return_detail_" + suffix);
            QObject* detail = page(*window)->property("detailDialog").value<QObject*>();
            // Closed first, so that the detail does not cover the return dialog in the next
            // pictures.
            QMetaObject::invokeMethod(detail, "close");
            QObject* dialog = page(*window)->property("returnDialog").value<QObject*>();
            // An empty QVariant stands for no sale and opens the dialog in search mode.
            QMetaObject::invokeMethod(dialog, "show", Q_ARG(QVariant, QVariant()));
            auto* form = dialog->property("form").value<ReturnDialogModel*>();
            form->setSearchText("REF");
            settle();
            QTest::qWait(150);
            ScreenHarness::screenshot(*window, "return_dialog_search_" + suffix);
            // The fixture's sale is the match for REF, and its line of 3 units allows the 2 chosen
            // next.
            form->selectResult(0);
            settle();
            form->setChosen(0, 2);
            QTest::qWait(150);
            ScreenHarness::screenshot(*window, "return_dialog_sale_" + suffix);
        }
    }
    // A broken binding need not fail any call above; it lands in this list, and this check turns
    // it into a failure.
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo::test

#include "return_screens_test.moc"
