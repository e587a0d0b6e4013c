/*
 * Checks the point-of-sale rules with no window open: discount text and its editor, the customer
 * picker, cart names, the layout limit, send strategies and tickets. The rules are mostly free
 * functions run over tables of input and expected result, while the discount editor, the picker
 * model and PosRules are objects that are set through calls and then read back. Two tests open a
 * SyncTestScope database, one to see the picker follow the customers table, the other to read a
 * stored sale back for its ticket. Texts are compared letter by letter, so a change of wording
 * fails here too.
 */
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "features/pos/cart_tab_rules.h"
#include "features/pos/customer_picker_model.h"
#include "features/pos/discount_editor.h"
#include "features/pos/pos_rules.h"
#include "features/pos/send_strategy_options.h"
#include "features/pos/ticket_printer.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The filter judges the whole text: it hands back what was typed or an empty string, not a
// shortened version. A percentage may reach 100, so 100.00 stays and 100.5 goes, and it needs a
// digit before the dot. 12. stays because a user typing 12.55 passes through it. A fixed amount
// may exceed 100 but takes neither a sign nor a second dot.
TEST(DiscountFilters, ANonMatchingTextEmptiesTheField) {
    struct Case {
        DiscountType type;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {{DiscountType::percentage, "10", "10"},
                          {DiscountType::percentage, "101", ""},
                          {DiscountType::percentage, "100", "100"},
                          {DiscountType::percentage, "100.5", ""},
                          {DiscountType::percentage, "100.00", "100.00"},
                          {DiscountType::percentage, "12.", "12."},
                          {DiscountType::percentage, "12.55", "12.55"},
                          {DiscountType::percentage, ".5", ""},
                          {DiscountType::percentage, "1a", ""},
                          {DiscountType::fixed, "1.2", "1.2"},
                          {DiscountType::fixed, "1.2.3", ""},
                          {DiscountType::fixed, "150", "150"},
                          {DiscountType::fixed, ".", "."},
                          {DiscountType::fixed, "-3", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(filterDiscountText(c.type, c.typed), c.kept) << c.typed;
    // A lone dot passes the fixed filter above, so reading the value has to turn it into 0, as it
    // does for an empty field.
    EXPECT_EQ(discountFieldValue("."), 0);
    EXPECT_EQ(discountFieldValue(""), 0);
    EXPECT_EQ(discountFieldValue("12.5"), 12.5);
}

// The first argument decides: while it is false the chip shows its plain label, even with a type
// and a value of 10 at hand.
TEST(DiscountFilters, ChipTexts) {
    EXPECT_EQ(discountChipText(false, "", 0), "Descuento");
    EXPECT_EQ(discountChipText(false, "percentage", 10), "Descuento");
    EXPECT_EQ(discountChipText(true, "percentage", 12.5), "12.5%");
    EXPECT_EQ(discountChipText(true, "percentage", 10), "10.0%");
    // An exact tie of one decimal goes up.
    EXPECT_EQ(discountChipText(true, "percentage", 12.25), "12.3%");
    // A fixed amount gets two decimals and a comma between thousands, so 1234.5 reads 1,234.50,
    // where a percentage gets one decimal.
    EXPECT_EQ(discountChipText(true, "fixed", 5), "5.00");
    EXPECT_EQ(discountChipText(true, "fixed", 1234.5), "1,234.50");
}

// One editor is opened four times, so each start() must replace the type, the text and the Apply
// decision left by the opening before it.
TEST(DiscountEditor, OpeningStatesAndTheApplyButton) {
    DiscountEditor editor;
    QSignalSpy applied(&editor, &DiscountEditor::applied);

    // No stored type opens as a percentage, and a value of 0 leaves the field empty instead of
    // showing a zero.
    editor.start("", 0);
    EXPECT_EQ(editor.typeName(), "percentage");
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(editor.tiles().size(), 6);
    // Nothing typed: Apply closes without a change.
    EXPECT_TRUE(editor.applyEnabled());
    EXPECT_FALSE(editor.apply());

    editor.start("percentage", 12.5);
    EXPECT_EQ(editor.text(), "12.5");
    EXPECT_TRUE(editor.apply());
    // The spy has listened since before the first apply(), so a count of 1 also proves that the
    // call with nothing typed sent no signal.
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.front().at(0).toString(), "percentage");
    EXPECT_EQ(applied.front().at(1).toDouble(), 12.5);

    // Opened over 100 %: Apply stays off for the dialog's life.
    editor.start("percentage", 150);
    EXPECT_TRUE(editor.overLimit());
    EXPECT_FALSE(editor.applyEnabled());
    // 20 is a valid percentage, so what keeps Apply off here is the decision start() took on 150.
    editor.setText("20");
    EXPECT_FALSE(editor.applyEnabled());
    EXPECT_FALSE(editor.apply());

    // 150 as an amount switched to a percentage shows the error, but Apply was decided at opening.
    editor.start("fixed", 150);
    EXPECT_EQ(editor.fieldLabel(), "Monto fijo");
    // The quick tiles belong to percentages; a fixed amount has none.
    EXPECT_TRUE(editor.tiles().isEmpty());
    EXPECT_FALSE(editor.overLimit());
    // Switching the type carries the value over and writes it with one decimal. It does not go
    // through the typing filter, which would have emptied a percentage above 100.
    editor.chooseType("percentage");
    EXPECT_EQ(editor.text(), "150.0");
    EXPECT_TRUE(editor.overLimit());
    EXPECT_TRUE(editor.applyEnabled());
    EXPECT_EQ(editor.fieldLabel(), "Porcentaje (%)");
}

// A tile is marked by comparing it with the current value, not by remembering the tap: 10 marks
// the 10% tile, and typing 12 afterwards leaves none marked.
TEST(DiscountEditor, QuickTilesWriteOneDecimalAndFollowTheValue) {
    DiscountEditor editor;
    editor.start("percentage", 0);
    editor.chooseTile(10);
    EXPECT_EQ(editor.text(), "10.0");
    EXPECT_EQ(editor.value(), 10);
    // Asks the editor for its tiles on each call, so the labels show the state at that moment and
    // not the one when the lambda was made.
    const auto selected = [&] {
        QStringList labels;
        for (const QVariant& tile : editor.tiles())
            if (tile.toMap().value("selected").toBool())
                labels.append(tile.toMap().value("label").toString());
        return labels;
    };
    EXPECT_EQ(selected(), QStringList{"10%"});
    editor.setText("12");
    EXPECT_TRUE(selected().isEmpty());
    // A refused edit empties the field, and the value reads 0.
    QSignalSpy shown(&editor, &DiscountEditor::textChanged);
    editor.setText("101");
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(editor.value(), 0);
    // One signal covers the refused edit: the text goes from 12 to empty without 101 being
    // announced in between.
    EXPECT_EQ(shown.size(), 1);
}

// Builds a row with the fields the picker tests use. The braces value-initialise the rest, and a
// customer given no phone has an empty optional, not an empty string.
Customer customer(const QString& id, const QString& name, std::optional<QString> phone = {}) {
    Customer row{};
    row.id = id;
    row.name = name;
    row.phone = std::move(phone);
    return row;
}

// The query is searched as typed, blanks included: " maría" is found in "Ana María" because a
// blank stands before that word, while " ana" is not in "Ana". An empty query matches, and "jose"
// misses "José" because the accent counts.
TEST(CustomerPicker, NameSearchIgnoresCaseButNotAccentsOrBlanks) {
    const std::tuple<const char*, const char*, bool> cases[] = {{"Ana María", "ana", true},
                                                                {"Ana María", "MARÍA", true},
                                                                {"José", "jose", false},
                                                                {"José", "josé", true},
                                                                {"Ana María", " maría", true},
                                                                {"Ana", " ana", false},
                                                                {"Ana", "", true},
                                                                {"", "a", false}};
    for (const auto& [name, query, found] : cases)
        EXPECT_EQ(customerMatches(QString::fromUtf8(name), QString::fromUtf8(query)), found)
            << name << "/" << query;
    // The letter is put in upper case with its accent kept, and an empty name gives a question
    // mark.
    EXPECT_EQ(customerAvatarLetter(QString::fromUtf8("ángel")), QString::fromUtf8("Á"));
    EXPECT_EQ(customerAvatarLetter(""), "?");
}

// A row takes 56 and the list stops at 300: five rows give 280, six would give 336 and are held at
// 300.
TEST(CustomerPicker, ListHeightGrowsByRowUpToItsLimit) {
    const std::pair<int, double> cases[] = {{0, 0}, {1, 56}, {3, 168}, {5, 280}, {6, 300}, {12, 300}};
    for (const auto& [count, height] : cases)
        EXPECT_EQ(customerListHeight(count), height) << count;
}

TEST(CustomerPicker, TheModelFiltersInStreamOrder) {
    CustomerPickerModel model;
    // The tester listens to the model's signals and checks its rows through every change below; in
    // Fatal mode the first inconsistency ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(model.loading());
    model.setCustomers({customer("c1", QString::fromUtf8("Ana María"), "555-1"),
                        customer("c2", QString::fromUtf8("José")), customer("c3", "Mariana")});
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.listHeight(), 168);
    // The search looks inside the name, so Mariana matches as well as Ana María. José drops out
    // and the other two keep the order in which they were set.
    model.setQuery("ana");
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.data(model.index(0), CustomerPickerModel::IdRole).toString(), "c1");
    EXPECT_EQ(model.data(model.index(0), CustomerPickerModel::PhoneRole).toString(), "555-1");
    EXPECT_EQ(model.data(model.index(1), CustomerPickerModel::NameRole).toString(), "Mariana");
    EXPECT_EQ(model.data(model.index(1), CustomerPickerModel::LetterRole).toString(), "M");
    model.setQuery("jose");
    EXPECT_EQ(model.count(), 0);
}

TEST(CustomerPicker, TheModelFollowsTheCustomerStream) {
    // Declared from the database outwards, so at the end the model goes first, then the providers,
    // then the scope they were built from.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    scope.db.execute("INSERT INTO customers (id, name) VALUES ('c1', 'Ana'), ('c2', 'Bruno')");
    CustomerPickerModel model;
    model.setRepositories(&providers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.count() == 2; }, test::loadedWaitMs));
    scope.db.execute("INSERT INTO customers (id, name) VALUES ('c3', 'Anabel')");
    // Among the first two customers "ana" finds Ana alone, so a count of 2 is reached once the new
    // row, Anabel, has come through the stream.
    model.setQuery("ana");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.count() == 2; }, test::loadedWaitMs));
}

// The limits are 2 and 30 characters after trimming: "  A  " is five characters long but counts as
// one, and thirty letters with blanks on both sides still pass. The 31st letter is too many.
TEST(CartTabs, NameLengthCountsWithoutTheBlanksAround) {
    const QString thirty(30, u'x');
    const std::pair<QString, CartNameCheck> cases[] = {{"A", CartNameCheck::tooShort},
                                                       {"  A  ", CartNameCheck::tooShort},
                                                       {"", CartNameCheck::tooShort},
                                                       {"AB", CartNameCheck::ok},
                                                       {thirty, CartNameCheck::ok},
                                                       {"  " + thirty + "  ", CartNameCheck::ok},
                                                       {thirty + "y", CartNameCheck::tooLong},
                                                       {"Mesa 2", CartNameCheck::ok}};
    for (const auto& [name, check] : cases)
        EXPECT_EQ(checkCartName(name), check) << name.toStdString();
    // The error texts come from the current language, so it is fixed before the rules are compared
    // with currentL10n(). A valid name gives an empty error.
    setCurrentLanguage(AppLanguage::en);
    PosRules rules;
    EXPECT_EQ(rules.cartNameError("A"), currentL10n().sElNombreDebeTenerAlMenos2Caracteres());
    EXPECT_EQ(rules.cartNameError(thirty + "y"), currentL10n().sElNombreNoPuedeExceder30Caracteres());
    EXPECT_EQ(rules.cartNameError(" Mesa 2 "), "");
}

// The width is compared as a fraction, without rounding: 599.5 is still narrow though it would
// round to 600. The singular is used for 1, while 0 takes the plural.
TEST(PosLayout, NarrowBelow600AndLineCounts) {
    EXPECT_TRUE(isNarrowPosLayout(400));
    EXPECT_TRUE(isNarrowPosLayout(599));
    EXPECT_TRUE(isNarrowPosLayout(599.5));
    EXPECT_FALSE(isNarrowPosLayout(600));
    EXPECT_FALSE(isNarrowPosLayout(1280));
    EXPECT_EQ(productCountText(0), "0 productos");
    EXPECT_EQ(productCountText(1), "1 producto");
    EXPECT_EQ(productCountText(3), "3 productos");
    EXPECT_EQ(PosRules().taxLabel("IVA", 16), "IVA (16.00%)");
}

// Lines A and B with an area, C without; A waits for B.
struct StrategyCart {
    StrategyLine a{"pa", "Alfa", "kitchen", SendStrategy::afterProductReady, "pb"};
    StrategyLine b{"pb", "Beta", "bar", SendStrategy::immediate, {}};
    StrategyLine c{"pc", "Cafe", {}, std::nullopt, {}};
    // Members are initialised in the order they are declared, so the list must stay after the
    // three lines it copies. Being copies, its entries do not follow later changes to a line.
    QList<StrategyLine> lines{a, b, c};
};

// The two fixed options come first, then one entry for every other line that has an area. C has
// none and is left out, and a line is not offered itself.
TEST(SendStrategy, OptionsOfferOtherLinesWithAnArea) {
    const StrategyCart cart;
    const QList<StrategyOption> expected{{"notSent", {}}, {"immediate", {}}, {"after:pb", "Beta"}};
    EXPECT_EQ(strategyOptions(cart.a, cart.lines), expected);
    const QList<StrategyOption> forB{{"notSent", {}}, {"immediate", {}}, {"after:pa", "Alfa"}};
    EXPECT_EQ(strategyOptions(cart.b, cart.lines), forB);
    EXPECT_FALSE(lineHasArea(cart.c));
    // A blank area id counts the same as no area at all.
    StrategyLine blankArea = cart.a;
    blankArea.areaId = "";
    EXPECT_FALSE(lineHasArea(blankArea));
}

// The option text works both ways: currentStrategyOption() writes it from a line, and
// strategyChoice() reads it back into a strategy and the awaited product. A line without a
// strategy reads as notSent.
TEST(SendStrategy, CurrentOptionAndChosenRequest) {
    const StrategyCart cart;
    EXPECT_EQ(currentStrategyOption(cart.a), "after:pb");
    EXPECT_EQ(currentStrategyOption(cart.b), "immediate");
    EXPECT_EQ(currentStrategyOption(cart.c), "notSent");
    StrategyLine awaitsNothing = cart.a;
    // The strategy still says it waits, but for no product, so the option ends at the colon.
    awaitsNothing.dependsOnProductId.clear();
    EXPECT_EQ(currentStrategyOption(awaitsNothing), "after:");

    EXPECT_EQ(strategyChoice("notSent", cart.lines), (StrategyChoice{SendStrategy::notSent, {}}));
    EXPECT_EQ(strategyChoice("immediate", cart.lines), (StrategyChoice{SendStrategy::immediate, {}}));
    EXPECT_EQ(strategyChoice("after:pb", cart.lines),
              (StrategyChoice{SendStrategy::afterProductReady, "pb"}));
    // An id that no line has and a word that is no option both give no choice, not a fallback
    // strategy.
    EXPECT_FALSE(strategyChoice("after:gone", cart.lines));
    EXPECT_FALSE(strategyChoice("later", cart.lines));

    EXPECT_EQ(strategyChipText(SendStrategy::afterProductReady), "Esperando dependencia");
    EXPECT_EQ(strategyChipText(SendStrategy::immediate), "Marchado inmediatamente");
    EXPECT_EQ(strategyChipText(std::nullopt), "");
}

// Two things must hold for the lock: the comanda contains the product, and its status is one of
// the last three. A cancelled comanda leaves the timing open.
TEST(SendStrategy, TheTimingLocksOnceAComandaOfTheProductStarted) {
    const std::pair<ComandaStatus, bool> cases[] = {
        {ComandaStatus::pendiente, false}, {ComandaStatus::bloqueado, false},
        {ComandaStatus::cancelado, false}, {ComandaStatus::enPreparacion, true},
        {ComandaStatus::listo, true},      {ComandaStatus::entregado, true}};
    for (const auto& [status, locked] : cases) {
        // The product stands second in the comanda, so the whole list has to be searched, not its
        // first entry.
        EXPECT_EQ(fireTimeLocked("pa", {{status, {"pb", "pa"}}}), locked) << toName(status).toStdString();
        EXPECT_FALSE(fireTimeLocked("pa", {{status, {"pb"}}}));
    }
    EXPECT_FALSE(fireTimeLocked("pa", {}));
}

// The same rules reached with QVariantMap lines, as QML passes them. The line of B has no strategy
// key and C has a blank area, and both must be read without an error.
TEST(PosRulesForQml, StrategyRulesFromLineMaps) {
    const QVariantMap a{{"productId", "pa"},
                        {"productName", "Alfa"},
                        {"areaId", "kitchen"},
                        {"sendStrategy", "notSent"},
                        {"dependsOnProductId", ""}};
    const QVariantMap b{{"productId", "pb"}, {"productName", "Beta"}, {"areaId", "bar"}};
    const QVariantMap c{{"productId", "pc"}, {"productName", "Cafe"}, {"areaId", ""}};
    const QVariantList cart{a, b, c};
    PosRules rules;
    const QVariantList options = rules.strategyOptions(a, cart);
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options.at(2).toMap().value("value").toString(), "after:pb");
    EXPECT_EQ(rules.currentStrategyOption(a), "notSent");
    const QVariantMap choice = rules.strategyChoice("after:pb", cart);
    EXPECT_EQ(choice.value("strategy").toString(), "afterProductReady");
    EXPECT_EQ(choice.value("dependsOnProductId").toString(), "pb");
    // No line has this id. Where the C++ rule returns an empty optional, QML gets an empty map.
    EXPECT_TRUE(rules.strategyChoice("after:pc2", cart).isEmpty());
}

TEST(Tickets, JobNamesAndWhoPrintsPreSales) {
    EXPECT_EQ(saleTicketJobName("s-1"), "ticket_s-1");
    EXPECT_EQ(preSaleTicketJobName(1700000000123), "pre_venta_1700000000123");
    const std::pair<std::optional<UserRole>, bool> cases[] = {
        {UserRole::admin, true},   {UserRole::manager, true},     {UserRole::cashier, true},
        {UserRole::waiter, false}, {UserRole::areaWorker, false}, {std::nullopt, false}};
    for (const auto& [role, allowed] : cases)
        EXPECT_EQ(canPrintPreSale(role), allowed);
    // The printer takes its clock as a function, so the time in the job name is a known 42.
    RecordingTicketPrinter printer([] { return qint64(42); });
    test::resultOf(printer.printPreSaleTicket({"Mesa 2", {}, {}, 0, 0}));
    EXPECT_EQ(printer.jobs(), QList<QString>{"pre_venta_42"});
    EXPECT_EQ(printer.preSales().front().cartName, "Mesa 2");
}

TEST(Tickets, APaidSaleIsReadBackAndPrinted) {
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    scope.db.addUser("u1");
    scope.db.addWorkingTurn("t1", "u1");
    // The turn, its user and the product go in before the sale and its item, which refer to them.
    scope.db.addProduct("p1", 5);
    scope.db.execute("INSERT INTO sales (id, total, amount_paid, change, working_turn_id) "
                     "VALUES ('s1', 10, 10, 0, 't1')");
    scope.db.execute("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                     "VALUES ('i1', 's1', 'p1', 1, 10, 10)");
    RecordingTicketPrinter printer;
    // The result is a message for the user: an empty optional means there is nothing to show, a
    // text is the reason why printing failed.
    const auto print = [&](const QString& saleId) {
        return test::resultOf(
            printPaidSale(saleId, *providers.salesRepository(), *providers.productRepository(), printer));
    };
    EXPECT_EQ(print("s1"), std::nullopt);
    EXPECT_EQ(printer.jobs(), QList<QString>{"ticket_s1"});
    // A sale that cannot be read back: nothing printed, nothing to tell.
    EXPECT_EQ(print("missing"), std::nullopt);
    EXPECT_EQ(printer.jobs().size(), 1);
    printer.failNext("no paper");
    EXPECT_EQ(print("s1"), std::optional<QString>("no paper"));
    // The failed job is not recorded, so the count still stands for the first ticket.
    EXPECT_EQ(printer.jobs().size(), 1);
}

} // namespace
} // namespace brixo
