// The purchases, returns, expenses and transactions screens of a client PC: their models read and write
// through the remote repositories, against the real sync server on 127.0.0.1.
#include "../../network/remote/client_pc_fixture.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "core/router/dialog_requests.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/converters/date_time_converter.h"
#include "data/daos/dao_support.h"
#include "data/providers/currency_state.h"
#include "data/providers/expense_category_state.h"
#include "data/providers/user_list_state.h"
#include "features/expenses/expense_form.h"
#include "features/expenses/expense_services.h"
#include "features/expenses/expenses_model.h"
#include "features/payment_methods/payment_method_streams.h"
#include "features/pos/ticket_printer.h"
#include "features/purchases/purchase_form_model.h"
#include "features/purchases/purchase_services.h"
#include "features/purchases/purchases_model.h"
#include "features/returns/return_dialog_model.h"
#include "features/returns/return_services.h"
#include "features/returns/returns_model.h"
#include "features/transactions/transaction_services.h"
#include "features/transactions/transactions_model.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace brixo::test {
namespace {

// Sets up both ends of the test: m_db is the database the server serves, replica.db is the one on
// this PC. Tests seed or inspect m_db directly, act through the screen models, and then check that
// m_db changed while replica.db did not.
class ClientScreensTest : public ClientPcTest {
protected:
    ClientScreensTest() {
        // The assertions below compare Spanish message texts, so the language is fixed before any
        // model produces one.
        setCurrentLanguage(AppLanguage::es);
        m_db.addWorkingTurn(QStringLiteral("t1"), QStringLiteral("admin"));
        // These starting stocks, 10 of i1 and 5 of p1, are the base of every stock figure asserted
        // in the tests.
        m_db.addIngredient(QStringLiteral("i1"), 10);
        m_db.execute(QStringLiteral("UPDATE ingredients SET name = 'Harina', unit = 'kg' WHERE id = 'i1'"));
        m_db.addProduct(QStringLiteral("p1"), 5, 12.0);
        m_db.execute(QStringLiteral("UPDATE products SET name = 'Refresco' WHERE id = 'p1'"));
        auth.signIn(
            UserViewModel{QStringLiteral("admin"), QStringLiteral("Ana"), UserRole::admin, {}, {}, {}});
        // The turn in memory has the same id as the row stored on the server, and addSale books
        // its sales on t1 too.
        turns.setTurn(WorkingTurnViewModel{.id = QStringLiteral("t1"),
                                           .openedByUserId = QStringLiteral("admin"),
                                           .startTime = QDateTime::currentDateTime()});
        connectToServer();
    }

    // Runs the event loop while it polls, so socket replies and signals are still delivered. It
    // returns as soon as the condition holds and gives false after five seconds. The condition is
    // tested once before any waiting, so a state that is already true ends the wait at once.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
    // Reads the first value straight from the server's database, bypassing the client's
    // repositories, so a stale or local copy in a model cannot satisfy the check.
    [[nodiscard]] double onServer(const char* sql) {
        return dao::realValue(m_db.scalar(QString::fromLatin1(sql)));
    }
    // What a capture on this PC would have left: journal or audit rows.
    [[nodiscard]] qint64 capturedHere() {
        // Both tables are read from the replica. Zero means that the write left neither a journal
        // row nor an audit row on this PC.
        return replica.db.count("sync_logs") + replica.db.count("audit_logs");
    }
    // Writes a sale straight into the server's database, as if it came from elsewhere. The total
    // is bound three times, as subtotal, total and amount paid, which is why change can be a
    // constant 0. The sale is dated one hour back.
    void addSale(const char* id, const char* method, double total, const char* evidence) {
        m_db.execute(
            QStringLiteral("INSERT INTO sales (id, subtotal, total, amount_paid, change, working_turn_id, "
                           "payment_method, served_by_user_id, created_at, evidence) "
                           "VALUES (?, ?, ?, ?, 0, 't1', ?, 'admin', ?, ?)"),
            {QString::fromLatin1(id), total, total, total, QString::fromLatin1(method),
             dateTimeToSeconds(QDateTime::currentDateTime().addSecs(-3600)), QString::fromLatin1(evidence)});
    }

    // The order of these members matters: C++ initialises them as declared, and auth is built from
    // syncMode and syncSettings, so both must come before it.
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    MemoryWorkingTurnSource turns;
    UserListState users{replica.db.app()};
};

// The picker row of the item named so; -1 when the catalogue lacks it.
int rowOf(PurchaseFormModel& form, const QString& name) {
    // Searches the choices the form offers at this moment, so the row is good just until the
    // search text or the catalogue changes.
    InventoryItemListModel* choices = form.choices();
    for (int row = 0; row < choices->rowCount(); ++row)
        if (choices->index(row).data(InventoryItemListModel::NameRole).toString() == name)
            return row;
    return -1;
}

// Takes one purchase through its whole life: entered in the form, stored by the server, shown in a
// list that was already open, refused deletion, then deleted with its stock taken back.
TEST_F(ClientScreensTest, APurchaseIsStoredListedAndDeletedByTheServer) {
    PurchaseServices services{providers, auth, turns, users};
    PurchasesFilter filter;
    PurchasesModel list;
    list.setFilter(&filter);
    list.setServices(&services);
    // Relies on loading() being true by the time setServices returns; otherwise the wait would end
    // before the first answer and the empty table would prove nothing.
    ASSERT_TRUE(waitFor([&] { return !list.loading(); })) << list.errorText().toStdString();
    EXPECT_EQ(list.table()->rowCount(), 0);

    PurchaseFormModel form;
    form.setServices(&services);
    form.startNew();
    // Two rows are expected because the picker offers ingredients and products together, and the
    // fixture seeded one of each.
    ASSERT_TRUE(waitFor([&] { return !form.loading() && form.choices()->rowCount() == 2; }))
        << "the server's catalogue";
    // The lines come to 2.5 x 4.00 = 10.00 and 3 x 1.50 = 4.50, hence the stored total of 14.5.
    // These figures are exact in binary, so the doubles can be compared with EXPECT_EQ.
    const struct {
        const char* name;
        const char* quantity;
        const char* price;
    } lines[] = {{"Harina", "2.5", "4.00"}, {"Refresco", "3", "1.50"}};
    for (const auto& line : lines) {
        // The search is emptied before each pick so that rowOf looks through the unfiltered
        // catalogue.
        form.setSearchText(QString());
        form.choose(rowOf(form, QString::fromLatin1(line.name)));
        form.setQuantityText(QString::fromLatin1(line.quantity));
        form.setUnitPriceText(QString::fromLatin1(line.price));
        form.addLine();
    }
    ASSERT_EQ(form.lineCount(), 2);
    // A spy records signals from its construction on, so both must exist before submit.
    QSignalSpy saved(&form, &PurchaseFormModel::succeeded);
    QSignalSpy refused(&form, &PurchaseFormModel::failed);
    form.submit();
    // Waiting for either outcome ends the wait on a refusal as well, and the next assertion can
    // then print the server's reason instead of a bare timeout.
    ASSERT_TRUE(waitFor([&] { return !saved.isEmpty() || !refused.isEmpty(); }));
    ASSERT_EQ(saved.size(), 1) << (refused.isEmpty() ? "" : refused[0][0].toString().toStdString());
    EXPECT_EQ(saved[0][0].toString(), "Compra registrada exitosamente");
    EXPECT_EQ(onServer("SELECT total FROM purchases"), 14.5);
    // Ingredient stock goes from 10 to 12.5 and product stock from 5 to 8. The product also takes
    // the line's 1.50 as its buying price.
    EXPECT_EQ(onServer("SELECT stock FROM ingredients WHERE id = 'i1'"), 12.5);
    EXPECT_EQ(onServer("SELECT stock FROM products WHERE id = 'p1'"), 8.0);
    EXPECT_EQ(onServer("SELECT unitary_price_buy FROM products WHERE id = 'p1'"), 1.5);
    EXPECT_EQ(capturedHere(), 0);
    // Nothing asks the list to reload: the new row has to arrive through its own subscription.
    ASSERT_TRUE(waitFor([&] { return list.table()->rowCount() == 1; })) << "the live list follows the server";

    // The server refuses to take back more than its stock holds: the purchase stays, the error shows.
    m_db.execute(QStringLiteral("UPDATE products SET stock = 1 WHERE id = 'p1'"));
    QSignalSpy deleted(&list, &PurchasesModel::succeeded);
    QSignalSpy failed(&list, &PurchasesModel::failed);
    // The id is kept in a variable because both delete attempts need it, and the second one
    // removes the row it was read from.
    const QString id = list.idAt(0);
    list.confirmDelete(id);
    // This wait needs deleting() to be true as soon as confirmDelete returns. The purchase brought
    // in 3 units and the stock is now 1, so the attempt must end in a failure.
    ASSERT_TRUE(waitFor([&] { return !list.deleting(); }));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0][0].toString().startsWith("Error: ")) << failed[0][0].toString().toStdString();
    EXPECT_TRUE(failed[0][0].toString().contains("Stock insuficiente para revertir el producto p1"))
        << failed[0][0].toString().toStdString();
    EXPECT_EQ(m_db.count("purchases"), 1);

    // With 8 in stock the 3 units can be taken back. The ingredient likewise drops from 12.5 to
    // its original 10.
    m_db.execute(QStringLiteral("UPDATE products SET stock = 8 WHERE id = 'p1'"));
    list.confirmDelete(id);
    ASSERT_TRUE(waitFor([&] { return !deleted.isEmpty(); })) << failed.size();
    EXPECT_EQ(deleted[0][0].toString(), "Compra eliminada exitosamente");
    EXPECT_EQ(m_db.count("purchases"), 0);
    EXPECT_EQ(onServer("SELECT stock FROM ingredients WHERE id = 'i1'"), 10.0);
    EXPECT_TRUE(waitFor([&] { return list.table()->rowCount() == 0; }));
    EXPECT_EQ(capturedHere(), 0);
}

// Returns part of a sale, then asks for more than is left of it, and finally checks that the
// returns list holds just the accepted one.
TEST_F(ClientScreensTest, AReturnIsFoundMadeAndRefusedByTheServerWithNoCaptureHere) {
    // Each unit of p1 uses 0.2 of i1, so a return has to give back ingredient stock as well as
    // product stock.
    m_db.addRecipeLine(QStringLiteral("p1"), QStringLiteral("i1"), 0.2);
    addSale("5a1e0000-01", "cash", 9, "REF-7");
    m_db.execute(QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                                "VALUES ('l1', '5a1e0000-01', 'p1', 3, 3.0, 9.0)"));
    ReturnServices services{providers, auth, replica.interceptor, users};
    ReturnDialogModel dialog;
    dialog.setServices(&services);
    dialog.start();
    // The text matches the sale's evidence, REF-7; its id does not contain it. The title checked
    // below is the id without its trailing -01.
    dialog.setSearchText(QStringLiteral("REF"));
    ASSERT_TRUE(waitFor([&] { return !dialog.searching(); }));
    ASSERT_EQ(dialog.results().size(), 1) << dialog.searchError().toStdString();
    EXPECT_EQ(dialog.results()[0].toMap().value("title").toString(), "#5a1e0000");
    dialog.selectResult(0);
    ASSERT_TRUE(waitFor([&] { return dialog.lines().size() == 1; }));

    // Confirms a return of the given quantity of the first line and hands back the message of
    // whichever signal came, or an empty string if neither did. The spies are created anew on each
    // call, so the second call cannot pick up the first one's success.
    const auto confirmed = [&](int quantity) {
        dialog.setChosen(0, quantity);
        QSignalSpy succeeded(&dialog, &ReturnDialogModel::succeeded);
        QSignalSpy failed(&dialog, &ReturnDialogModel::failed);
        dialog.confirm();
        EXPECT_TRUE(waitFor([&] { return !succeeded.isEmpty() || !failed.isEmpty(); }));
        return !succeeded.isEmpty() ? succeeded[0][0].toString()
               : failed.isEmpty()   ? QString()
                                    : failed[0][0].toString();
    };
    EXPECT_EQ(confirmed(2), "Devolución registrada correctamente");
    // Two of the three units at 3.0 make 6.0. Product stock goes from 5 to 7.
    EXPECT_EQ(onServer("SELECT total FROM sale_returns"), 6.0);
    EXPECT_EQ(onServer("SELECT returned_quantity FROM sale_items"), 2.0);
    EXPECT_EQ(onServer("SELECT stock FROM products WHERE id = 'p1'"), 7.0);
    // The ingredient gains 2 x 0.2, from 10 to 10.4. Neither 0.2 nor 10.4 is exact in binary, so
    // this check allows a tolerance.
    EXPECT_NEAR(onServer("SELECT stock FROM ingredients WHERE id = 'i1'"), 10.4, 1e-9);
    EXPECT_EQ(capturedHere(), 0) << "the server journals the return";

    dialog.start(QVariant());
    dialog.setSearchText(QStringLiteral("REF"));
    ASSERT_TRUE(waitFor([&] { return !dialog.searching() && dialog.results().size() == 1; }));
    dialog.selectResult(0);
    ASSERT_TRUE(waitFor([&] { return dialog.lines().size() == 1; }));
    // Three were sold and two are already returned, so one is left and a second request for two
    // must be refused.
    const QString refusal = confirmed(2);
    EXPECT_TRUE(refusal.startsWith("Error al registrar devolución: ")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("Disponible: 1")) << refusal.toStdString();
    EXPECT_EQ(m_db.count("sale_returns"), 1);

    ReturnsFilter filter;
    ReturnsModel list;
    list.setFilter(&filter);
    list.setServices(&services);
    ASSERT_TRUE(waitFor([&] { return !list.loading() && list.table()->rowCount() == 1; }))
        << list.errorText().toStdString();
    EXPECT_EQ(list.total(), 6.0);
    EXPECT_EQ(list.count(), 1);
}

TEST_F(ClientScreensTest, ExpensesAreTheServersAndTheirSaveAndDeleteGoThere) {
    // Clearing the table first leaves Luz as the single category, so the form can preselect
    // nothing else.
    m_db.execute(QStringLiteral("DELETE FROM expense_categories"));
    m_db.execute(QStringLiteral("INSERT INTO expense_categories (id, name) VALUES ('luz', 'Luz')"));
    m_db.execute(
        QStringLiteral("INSERT INTO expenses (id, category, description, amount, user_id, created_at) "
                       "VALUES ('e1', 'Luz', 'Factura', 10, 'admin', ?)"),
        {dateTimeToSeconds(QDateTime::currentDateTime().addSecs(-3600))});
    ExpenseCategoryState categories{providers};
    ExpenseServices services{providers, auth, categories, users};
    ExpensesFilter filter;
    ExpensesModel list;
    list.setFilter(&filter);
    list.setServices(&services);
    ASSERT_TRUE(waitFor([&] { return !list.loading() && list.table()->rowCount() == 1; }))
        << list.errorText().toStdString();
    EXPECT_EQ(list.total(), 10.0);

    ExpenseForm form;
    form.setServices(&services);
    form.startNew();
    // The test never sets a category: the form has to choose it once the server's list arrives,
    // and submit must wait for that.
    ASSERT_TRUE(waitFor([&] { return form.category() == "Luz"; })) << "the server's categories";
    form.setDescription(QStringLiteral("  Agua de marzo "));
    form.setAmount(QStringLiteral("5"));
    QSignalSpy saved(&form, &ExpenseForm::saved);
    QSignalSpy refused(&form, &ExpenseForm::failed);
    form.submit();
    ASSERT_TRUE(waitFor([&] { return !saved.isEmpty() || !refused.isEmpty(); }));
    ASSERT_EQ(saved.size(), 1) << (refused.isEmpty() ? "" : refused[0][0].toString().toStdString());
    // The stored text has lost the blanks around it. Excluding e1 leaves the new expense as the
    // one row that can match.
    EXPECT_EQ(
        dao::textValue(m_db.scalar(QStringLiteral("SELECT description FROM expenses WHERE id <> 'e1'"))),
        "Agua de marzo");
    // The replica has no copy of the expense either, so the rows shown in the list cannot come
    // from this PC's database.
    EXPECT_EQ(replica.db.count("expenses"), 0);
    ASSERT_TRUE(waitFor([&] { return list.table()->rowCount() == 2; }));
    // 10 + 5, read without a further wait: the total must change together with the rows.
    EXPECT_EQ(list.total(), 15.0);

    QSignalSpy deleted(&list, &ExpensesModel::succeeded);
    list.confirmDelete(QStringLiteral("e1"));
    ASSERT_TRUE(waitFor([&] { return !deleted.isEmpty(); }));
    EXPECT_EQ(m_db.count("expenses"), 1);
    EXPECT_TRUE(waitFor([&] { return list.table()->rowCount() == 1; }));
    EXPECT_EQ(capturedHere(), 0);
}

// The list and the summary load separately, yet both must obey the same filter and both must
// follow sales added on the server later.
TEST_F(ClientScreensTest, TheTransactionsListAndSummaryAreTheServersAndFollowItsSales) {
    addSale("s1", "cash", 30, "REF-1");
    addSale("s2", "card", 20, "");
    m_db.execute(QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                                "VALUES ('i1', 's1', 'p1', 3, 10, 30)"));
    PaymentMethodStreams methods{providers};
    CurrencyState currencies{providers};
    RecordingTicketPrinter printer;
    DialogRequests returns;
    TransactionServices services{providers, methods, users, currencies, printer, returns};
    TransactionsFilter filter;
    TransactionsModel model;
    model.setFilter(&filter);
    model.setServices(&services);
    // Waits until both loads are over and both show the expected size. Checking the table alone
    // could let a test read a summary that still belongs to the previous filter.
    const auto shows = [&](int rows, qint64 count) {
        return waitFor([&] {
            return !model.loading() && !model.summaryLoading() && model.table()->rowCount() == rows &&
                   model.summary().count == count;
        });
    };
    ASSERT_TRUE(shows(2, 2)) << model.errorText().toStdString();
    EXPECT_EQ(model.summary().totalSales, 50.0);
    EXPECT_EQ(model.summary().byMethod, (QMap<QString, double>{{"cash", 30.0}, {"card", 20.0}}));
    // The one sale item has quantity 3, yet the sum is 1: itemCount counts lines, not units, and
    // s2 has none. Adding both rows keeps the check independent of their order.
    EXPECT_EQ(model.itemAt(0).value<TransactionItem>().itemCount +
                  model.itemAt(1).value<TransactionItem>().itemCount,
              1);

    // Just s1 has evidence containing REF, so the card sale must vanish from the summary as well
    // as from the list.
    filter.setSearchQuery(QStringLiteral("REF"));
    ASSERT_TRUE(shows(1, 1));
    EXPECT_EQ(model.summary().byMethod, (QMap<QString, double>{{"cash", 30.0}}));

    // The REF filter is still set and s3 matches it, so the total becomes 30 + 5 = 35, without the
    // 20 of s2.
    addSale("s3", "cash", 5, "REF-3");
    ASSERT_TRUE(shows(2, 2)) << "a sale stored on the server reaches both";
    EXPECT_EQ(model.summary().totalSales, 35.0);
}

} // namespace
} // namespace brixo::test
