/*
 * Checks the customer rules without any QML: email and discount validation, the rows of the
 * details view, and the list model and form working over a test database. The first tests call
 * plain functions with tables of inputs. The later ones use a fixture where a form saves through
 * the repositories and the list model picks the change up by itself, so they wait for the row
 * count or poll a stored column. Expected texts are Spanish, which is why the language is set
 * before anything else.
 */
#include "core/components/search_query.h"
#include "core/forms/brixo_validators.h"
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/customers/customer_form.h"
#include "features/customers/customers_list_model.h"
#include "features/suppliers/supplier_form.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The two rules differ in both directions. A plus sign passes for customers alone, while a double
// dot or a one-letter ending passes for suppliers alone. An empty email suits both, but blanks
// suit just the customers.
TEST(PartnerEmailTest, CustomersAndSuppliersFollowTheirOwnRules) {
    setCurrentLanguage(AppLanguage::es);
    const struct {
        const char* email;
        bool customer;
        bool supplier;
    } cases[] = {
        {"", true, true},           {"   ", true, false},           {"a@b.com ", true, false},
        {"a+b@c.com", true, false}, {"a@bcom", false, false},       {"a..b@c.com", false, true},
        {"a@b.c", false, true},     {"ana@tienda.com", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        // The validator returns the message on refusal and nullopt when the email is accepted,
        // hence the negation below.
        const std::optional<QString> customer = textValidators::email(currentL10n(), QString(c.email));
        EXPECT_EQ(!customer.has_value(), c.customer);
        EXPECT_EQ(customer.value_or(QString()), c.customer ? QString() : QStringLiteral("Email inválido"));
        EXPECT_EQ(supplierEmailValid(c.email), c.supplier);
        // The name is filled in so that the email is the one thing that can be refused.
        const std::optional<QString> supplier = supplierFieldsRefusal({.name = "Ana", .email = c.email});
        EXPECT_EQ(supplier.value_or(QString()), c.supplier ? QString() : QStringLiteral("Email inválido"));
    }
}

TEST(CustomerDiscountTest, TheValueFieldFiltersChecksAndOpens) {
    setCurrentLanguage(AppLanguage::es);
    // The filter gives back the edit unchanged or an empty string; it doesn't trim to the valid
    // part, so "12a" gives "" and not "12".
    const struct {
        const char* edited;
        const char* kept;
    } filters[] = {{"12", "12"}, {"12.5", "12.5"}, {".", "."}, {"12a", ""},
                   {"1.2.", ""}, {"", ""},         {"-1", ""}};
    for (const auto& c : filters)
        EXPECT_EQ(filterDiscountInput(c.edited), c.kept) << c.edited;

    const auto percentage = std::optional(DiscountType::percentage);
    const auto fixed = std::optional(DiscountType::fixed);
    // A lone "." passes the filter above but is refused here, since it isn't a number yet. 100 is
    // the highest percentage and 100.5 is too much, while a fixed 250 is fine. Without a type no
    // value is asked for.
    const struct {
        std::optional<DiscountType> type;
        const char* value;
        const char* error;
    } checks[] = {
        {percentage, "100", ""},
        {percentage, "100.5", "El porcentaje no puede superar 100%"},
        {percentage, "", "Ingrese un valor válido"},
        {percentage, "0", "Ingrese un valor válido"},
        {percentage, ".", "Ingrese un valor válido"},
        {fixed, "", "Ingrese un valor válido"},
        {fixed, "0", "Ingrese un valor válido"},
        {fixed, ".", "Ingrese un valor válido"},
        {fixed, "250", ""},
        {fixed, "5.", ""},
        {std::nullopt, "", ""},
    };
    for (const auto& c : checks)
        EXPECT_EQ(discountValueError(c.type, c.value).value_or(QString()), c.error) << c.value;

    // A stored 0 opens as an empty field, and whole numbers get one decimal, so 10 becomes "10.0".
    // Further decimals are kept, as in 2.75.
    const struct {
        double stored;
        const char* shown;
    } openings[] = {{10, "10.0"}, {12.5, "12.5"}, {2.75, "2.75"}, {0, ""}, {0.1, "0.1"}, {100, "100.0"}};
    for (const auto& c : openings)
        EXPECT_EQ(discountValueText(c.stored), c.shown) << c.stored;
}

TEST(CustomerDiscountTest, TheDetailsShowAPercentageInOneDecimalAndAFixedOneAsMoney) {
    setCurrentLanguage(AppLanguage::es);
    Customer customer{};
    customer.name = "Ana";
    customer.createdAt = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
    // A percentage comes as finished text in value, a fixed discount as a bare number in amount.
    // An unknown type such as "otro" is treated like a fixed one. No type, or a value of 0, gives
    // no discount row.
    const struct {
        std::optional<QString> type;
        double value;
        QVariant shown;
        QVariant amount;
    } cases[] = {
        {"percentage", 12.5, "12.5%", {}}, {"percentage", 10, "10.0%", {}},
        {"fixed", 250, {}, 250.0},         {"otro", 3, {}, 3.0},
        {std::nullopt, 10, {}, {}},        {"percentage", 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        customer.defaultDiscountType = c.type;
        customer.defaultDiscountValue = c.value;
        const QVariantList rows = customerDetailRows(customer);
        const bool hasDiscount = c.shown.isValid() || c.amount.isValid();
        // The customer has no phone, email, address or notes yet, so just the date row and perhaps
        // the discount row are left.
        ASSERT_EQ(rows.size(), hasDiscount ? 2 : 1);
        EXPECT_EQ(rows.back().toMap().value("label"), "Cliente desde");
        EXPECT_EQ(rows.back().toMap().value("value"), "05/03/2024");
        if (!hasDiscount)
            continue;
        const QVariantMap discount = rows.front().toMap();
        EXPECT_EQ(discount.value("label"), "Descuento");
        // A missing key reads as an invalid QVariant, so comparing with an empty shown or amount
        // also proves that the other form is absent.
        EXPECT_EQ(discount.value("value"), c.shown);
        EXPECT_EQ(discount.value("amount"), c.amount);
    }
    customer.phone = "555";
    customer.email = "a@b.com";
    customer.address = "Calle 1";
    customer.notes = "Notas";
    customer.defaultDiscountType = "percentage";
    customer.defaultDiscountValue = 12.5;
    QStringList labels;
    // Goes through customerMap first, so a field lost on the way into the map would drop its label
    // here. The order of the labels is checked too.
    for (const QVariant& row : CustomersListModel::detailRows(customerMap(customer)))
        labels << row.toMap().value("label").toString();
    EXPECT_EQ(labels, (QStringList{"Teléfono", "Email", "Dirección", "Notas", "Descuento", "Cliente desde"}));
}

// Joins a list model and a form to the same providers, so a save made through the form has to show
// up in the model. The constructor returns once the first, empty load is done.
class CustomersTest : public testing::Test {
protected:
    CustomersTest() {
        setCurrentLanguage(AppLanguage::es);
        model.setSearch(&search);
        model.setRepositories(&providers);
        form.setProperty("repositories", QVariant::fromValue(&providers));
        waitForRows(0);
    }

    // The loading flag is checked as well as the count, because a model that hasn't loaded yet
    // already has zero rows.
    void waitForRows(int count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.count() == count; }, test::loadedWaitMs))
            << model.count();
    }
    [[nodiscard]] QStringList shownNames() const {
        QStringList names;
        for (int row = 0; row < model.count(); ++row)
            names << model.data(model.index(row), CustomersListModel::NameRole).toString();
        return names;
    }
    // The failure's message, empty after a save, "(checked)" when the fields refused it.
    [[nodiscard]] QString save() {
        // Both spies exist before submit(), so a signal emitted during the call isn't missed.
        QSignalSpy saved(&form, &CustomerForm::saved);
        QSignalSpy failed(&form, &CustomerForm::failed);
        form.submit();
        // A form that is idle right after submit() and has sent neither signal stopped at its own
        // field checks; waiting would just run into the timeout.
        if (!form.busy() && saved.isEmpty() && failed.isEmpty())
            return QStringLiteral("(checked)");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // Each call stores a created_at one second later than the last, 1700000001 for the first, so
    // the customer added last is the newest. Without a type, NULL is stored.
    void addCustomer(const char* id, const char* name, const char* type = nullptr, double value = 0) {
        scope.db.execute(QStringLiteral("INSERT INTO customers (id, name, default_discount_type, "
                                        "default_discount_value, created_at) VALUES (?, ?, ?, ?, ?)"),
                         {QString::fromLatin1(id), QString::fromUtf8(name),
                          type ? SqlValue(QString::fromLatin1(type)) : SqlValue(), value,
                          qint64(1700000000 + ++m_added)});
    }
    [[nodiscard]] SqlValue stored(const char* column, const QString& id) {
        // A column name can't be a bound parameter, so it is put into the text; the id is bound.
        return scope.db.scalar(
            QStringLiteral("SELECT %1 FROM customers WHERE id = ?").arg(QLatin1String(column)), {id});
    }
    [[nodiscard]] QString storedText(const char* column, const QString& id) {
        const SqlValue value = stored(column, id);
        return std::holds_alternative<std::monostate>(value) ? QStringLiteral("<none>")
                                                             : dao::textValue(value);
    }

    // The order matters: providers is built from scope, and the model and form hold pointers to
    // search or providers, which therefore have to outlive them.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    SearchQuery search;
    CustomersListModel model;
    // Watches the model during every test of the fixture and aborts the run when its signals and
    // row counts contradict each other.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    CustomerForm form;
    int m_added = 0;
};

TEST_F(CustomersTest, TheSearchIsByNameBlindToCaseAndAccentsNewestFirst) {
    addCustomer("c1", "jose");
    addCustomer("c2", "José Pérez");
    addCustomer("c3", "Ana");
    waitForRows(3);
    // A single space finds just "José Pérez", the one name containing a space, so the query isn't
    // trimmed.
    const struct {
        const char* query;
        QStringList names;
    } cases[] = {
        {"", {"Ana", "José Pérez", "jose"}},
        {"jose", {"José Pérez", "jose"}},
        {"JOSÉ", {"José Pérez", "jose"}},
        {" ", {"José Pérez"}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        // No wait follows: the model filters the loaded rows at once when the text changes.
        search.setText(QString::fromUtf8(c.query));
        EXPECT_EQ(shownNames(), c.names) << c.query;
    }
}

TEST_F(CustomersTest, EachFieldShowsItsOwnMessageAndNothingIsWritten) {
    form.startNew();
    // Three fields are wrong at once: a blank name, an email with a one-letter ending and a
    // percentage above 100. Each has to report its own message in the same save.
    form.setName("   ");
    form.setEmail("a@b.c");
    form.setDiscountTypeIndex(1);
    form.setDiscountValue("100.5");
    EXPECT_EQ(save(), "(checked)");
    EXPECT_EQ(form.nameError(), "El nombre es obligatorio");
    EXPECT_EQ(form.emailError(), "Email inválido");
    EXPECT_EQ(form.discountError(), "El porcentaje no puede superar 100%");
    EXPECT_EQ(scope.db.count("customers"), 0);

    // Corrects the same form without starting anew. The name is stored trimmed, whereas the email
    // keeps its trailing space.
    form.setName("  Ana  ");
    form.setEmail("a@b.com ");
    form.setDiscountValue("100");
    ASSERT_EQ(save(), QString());
    waitForRows(1);
    // The test doesn't choose the new customer's id, so it is read back from the list.
    const QString id = model.customerAt(0).value("id").toString();
    EXPECT_EQ(storedText("name", id), "Ana");
    EXPECT_EQ(storedText("email", id), "a@b.com ");
    EXPECT_EQ(storedText("default_discount_type", id), "percentage");
    EXPECT_EQ(dao::realValue(stored("default_discount_value", id)), 100.0);
}

TEST_F(CustomersTest, EmailsAreStoredAsTypedOrAsNone) {
    // Just the empty email becomes NULL; three blanks are stored as three blanks.
    const struct {
        const char* name;
        const char* email;
        const char* stored;
    } cases[] = {{"Vacío", "", "<none>"}, {"Blancos", "   ", "   "}, {"Ana", "a+b@c.com", "a+b@c.com"}};
    for (const auto& c : cases) {
        form.startNew();
        form.setName(QString::fromUtf8(c.name));
        form.setEmail(c.email);
        ASSERT_EQ(save(), QString()) << c.email;
    }
    waitForRows(3);
    for (const auto& c : cases) {
        // The names differ, so each one leads back to the id its save was given.
        const QString id = dao::textValue(
            scope.db.scalar("SELECT id FROM customers WHERE name = ?", {QString::fromUtf8(c.name)}));
        EXPECT_EQ(storedText("email", id), c.stored) << c.email;
    }
}

TEST_F(CustomersTest, NoDiscountHidesTheFieldAndStoresTheValueWithoutAType) {
    addCustomer("c1", "Ana", "percentage", 10);
    waitForRows(1);
    form.startEdit(model.customerAt(0));
    EXPECT_EQ(form.discountTypeIndex(), 1);
    EXPECT_EQ(form.discountValue(), "10.0");
    EXPECT_EQ(form.discountValueLabel(), "Porcentaje (%)");
    // Changing the type keeps the typed value: "10.0" goes from a percentage to a fixed amount,
    // and is still saved as 10 after the type is removed.
    form.setDiscountTypeIndex(2);
    EXPECT_EQ(form.discountValueLabel(), "Monto fijo");
    EXPECT_EQ(form.discountValue(), "10.0");
    form.setDiscountTypeIndex(0);
    EXPECT_EQ(form.discountValueLabel(), "");
    EXPECT_TRUE(form.dirty());
    ASSERT_EQ(save(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedText("default_discount_type", "c1") == "<none>"; }, test::loadedWaitMs));
    EXPECT_EQ(dao::realValue(stored("default_discount_value", "c1")), 10.0);
    // The value 10 is still stored, but without a type the details show no discount row, which
    // leaves the date. The list reloads on its own, so the check polls.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return customerDetailRows(customerFromMap(model.customerAt(0))).size() == 1; }, test::loadedWaitMs));
}

TEST_F(CustomersTest, AnEditOfThePhoneAloneKeepsTheStoredDiscount) {
    addCustomer("c1", "Primero");
    addCustomer("c2", "Ana", "fixed", 2.75);
    addCustomer("c3", "Tercero");
    waitForRows(3);
    // Newest first, the rows are Tercero, Ana, Primero, so Ana is at index 1.
    form.startEdit(model.customerAt(1));
    EXPECT_EQ(form.discountValue(), "2.75");
    // Filling the form from a customer doesn't count as a change, even though the discount went
    // from number to text.
    EXPECT_FALSE(form.dirty());
    form.setPhone("555");
    ASSERT_EQ(save(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedText("phone", "c2") == "555"; }, test::loadedWaitMs));
    EXPECT_EQ(dao::realValue(stored("default_discount_value", "c2")), 2.75);
    // Ana was added second, so 1700000002 shows that an edit keeps the creation time and with it
    // her place in the list.
    EXPECT_EQ(dao::integerValue(stored("created_at", "c2")), 1700000002);
    EXPECT_EQ(shownNames(), (QStringList{"Tercero", "Ana", "Primero"}));
}

TEST_F(CustomersTest, DeletingACustomerKeepsItsSalesWithoutACustomer) {
    addCustomer("c1", "Ana");
    // The sale refers to a working turn and the turn to a user, so those rows go in first.
    scope.db.addUser("u1");
    scope.db.addWorkingTurn("t1", "u1");
    scope.db.execute("INSERT INTO sales (id, customer_id, total, amount_paid, change, working_turn_id) "
                     "VALUES ('v1', 'c1', 9.0, 9.0, 0.0, 't1')");
    waitForRows(1);
    QSignalSpy deleted(&model, &CustomersListModel::deleted);
    model.deleteCustomer("c1");
    ASSERT_TRUE(test::waitForSignals(deleted));
    waitForRows(0);
    EXPECT_EQ(scope.db.count("sales"), 1);
    // The sale itself survives and its customer_id becomes NULL.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        scope.db.scalar("SELECT customer_id FROM sales WHERE id = 'v1'")));
}

TEST_F(CustomersTest, AFailedSaveOrModeWithoutServerShowsTheError) {
    form.startNew();
    // 256 letters get past the field checks, since save() would otherwise return "(checked)", and
    // the failure comes from the save itself.
    form.setName(QString(256, QLatin1Char('a')));
    EXPECT_TRUE(save().startsWith("Error: "));
    EXPECT_EQ(scope.db.count("customers"), 0);

    addCustomer("c1", "Ana");
    waitForRows(1);
    // The model isn't told to reload; it notices the mode change itself and reports the error.
    scope.mode.setMode(SyncOperationMode::client);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.error().isEmpty(); }, test::loadedWaitMs));
    form.startNew();
    form.setName("Luis");
    EXPECT_TRUE(save().startsWith("Error: "));
    // Back in server mode the list recovers with one row, which also shows that Luis was not
    // saved.
    scope.mode.setMode(SyncOperationMode::server);
    waitForRows(1);
}

} // namespace
} // namespace brixo
