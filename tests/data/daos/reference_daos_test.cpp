// The common operation shapes, through the reference DAOs.
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "dao_test_database.h"
#include "data/daos/areas_dao.h"
#include "data/daos/customers_dao.h"
#include "data/daos/product_categories_dao.h"
#include "data/daos/suppliers_dao.h"
#include "data/database/database_error.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace brixo {
namespace {

class ReferenceDaosTest : public ::testing::Test {
protected:
    // The refusal to delete an area is compared with Spanish text further down.
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }

    test::DaoTestDatabase db;
};

TEST_F(ReferenceDaosTest, CreateTakesTheGivenIdOrMakesAUuidV4) {
    const AreasDao areas;
    // createArea returns the id of the new row, whether it came with the companion or was made by
    // the call.
    const QString given = db.run(
        [&](Connection& c) { return areas.createArea(c, AreasCompanion{.id = "area-1", .name = "Cocina"}); });
    const QString made =
        db.run([&](Connection& c) { return areas.createArea(c, AreasCompanion{.name = "Barra"}); });
    EXPECT_EQ(given, QStringLiteral("area-1"));
    // In a version 4 UUID the third group starts with 4 and the fourth with 8, 9, a or b. The
    // anchors and the lower-case ranges also rule out capitals and the braces that QUuid prints by
    // default.
    const QRegularExpression uuidV4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuidV4.match(made).hasMatch()) << made.toStdString();
    const auto stored = db.run([&](Connection& c) { return areas.getAreaById(c, made); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("Barra"));
    EXPECT_TRUE(stored->active); // schema default
    // A second row with the same id is an error for the caller; createArea does not overwrite the
    // first one.
    EXPECT_THROW(db.run([&](Connection& c) {
        return areas.createArea(c, AreasCompanion{.id = "area-1", .name = "X"});
    }),
                 DatabaseError);
}

TEST_F(ReferenceDaosTest, UpdateWritesOnlyThePresentColumns) {
    const CustomersDao customers;
    db.execute(QStringLiteral("INSERT INTO customers (id, name, phone, default_discount_value, created_at) "
                              "VALUES ('c', 'Ana', '555', 5.0, 1000)"));
    EXPECT_TRUE(db.run([&](Connection& c) {
        // A field left out of the companion differs from one set to std::nullopt. The phone is
        // present but empty, so null replaces 555; the discount and the creation time are not
        // mentioned, so 5.0 and 1000 stay.
        return customers.updateCustomer(
            c, CustomersCompanion{.id = "c", .name = "Ana María", .phone = std::nullopt});
    }));
    const auto stored =
        db.run([&](Connection& c) { return customers.getCustomerById(c, QStringLiteral("c")); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("Ana María"));
    EXPECT_EQ(stored->phone, std::nullopt);
    EXPECT_EQ(stored->defaultDiscountValue, 5.0);          // absent numeric with a default: kept
    EXPECT_EQ(stored->createdAt.toSecsSinceEpoch(), 1000); // absent creation time: kept
    // No row has this id, so the update reports false instead of throwing.
    EXPECT_FALSE(db.run([&](Connection& c) {
        return customers.updateCustomer(c, CustomersCompanion{.id = "missing", .name = "X"});
    }));
}

TEST_F(ReferenceDaosTest, ListsOrderAndNameFilter) {
    const CustomersDao customers;
    db.execute(QStringLiteral("INSERT INTO customers (id, name, created_at) VALUES ('1', 'Pedro PÉREZ', 10), "
                              "('2', 'perez jr', 20), ('3', 'Ana', 30)"));
    // Joins the ids in the order received, so each comparison checks both which rows came back and
    // their order.
    const auto ids = [](const std::vector<Customer>& list) {
        QStringList result;
        for (const Customer& customer : list)
            result << customer.id;
        return result.join(u',');
    };
    // Newest first, by the creation times 30, 20 and 10.
    EXPECT_EQ(ids(db.run([&](Connection& c) { return customers.getAllCustomers(c); })),
              QStringLiteral("3,2,1"));
    // The query becomes perez and finds only perez jr. The accent in PÉREZ is not removed, so
    // Pedro does not match.
    EXPECT_EQ(ids(db.run([&](Connection& c) { return customers.filterByName(c, QStringLiteral("PEREZ")); })),
              QStringLiteral("2"));
    // The % is not escaped and works as a wildcard, so all three customers come back in the usual
    // order.
    EXPECT_EQ(ids(db.run([&](Connection& c) { return customers.filterByName(c, QStringLiteral("%")); })),
              QStringLiteral("3,2,1"));
    EXPECT_EQ(ids(db.run([&](Connection& c) { return customers.filterByName(c, QStringLiteral("pérez")); })),
              QString()); // the database does not lower-case É
}

TEST_F(ReferenceDaosTest, AreaWithAnyComandaIsNotDeleted) {
    const AreasDao areas;
    db.addUser(QStringLiteral("u"));
    db.addWorkingTurn(QStringLiteral("t"), QStringLiteral("u"));
    db.addArea(QStringLiteral("a"));
    db.addArea(QStringLiteral("free"));
    db.addPreSale(QStringLiteral("ps"));
    // Both comandas are closed, one delivered and one cancelled, and they keep the area from being
    // deleted all the same.
    db.execute(
        QStringLiteral("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) VALUES "
                       "('k1', 'a', 'ps', 't', 'entregado'), ('k2', 'a', 'ps', 't', 'cancelado')"));
    // The exception is caught by hand because its text is checked too. ADD_FAILURE covers the path
    // on which nothing is thrown, and an exception of another type fails the test by itself.
    try {
        db.run([&](Connection& c) { return areas.deleteArea(c, QStringLiteral("a")); });
        ADD_FAILURE() << "deleted";
    } catch (const PlainError& error) {
        // message gives the bare text, while toString puts the prefix Exception: before it.
        EXPECT_EQ(error.message(), currentL10n().sNoSePuedeEliminarElAreaPorqueTiene());
        EXPECT_TRUE(error.toString().startsWith(QStringLiteral("Exception: No se puede eliminar el área")));
    }
    EXPECT_EQ(db.count(QStringLiteral("areas")), 2);
    // deleteArea returns the number of rows removed, so repeating the call gives 0 and no error.
    EXPECT_EQ(db.run([&](Connection& c) { return areas.deleteArea(c, QStringLiteral("free")); }), 1);
    EXPECT_EQ(db.run([&](Connection& c) { return areas.deleteArea(c, QStringLiteral("free")); }), 0);
}

TEST_F(ReferenceDaosTest, DeletingACategoryKeepsItsProducts) {
    const ProductCategoriesDao categories;
    db.execute(
        QStringLiteral("INSERT INTO product_categories (id, name) VALUES ('cat', 'Bebidas'), ('b', 'Abc')"));
    db.execute(
        QStringLiteral("INSERT INTO products (id, name, code, category_id) VALUES ('p', 'Té', 'p', 'cat')"));
    // Categories are ordered by name: Abc comes before Bebidas although it was inserted after it.
    EXPECT_EQ(db.run([&](Connection& c) { return categories.getAllCategories(c); }).front().name,
              QStringLiteral("Abc"));
    EXPECT_EQ(db.run([&](Connection& c) { return categories.deleteCategory(c, QStringLiteral("missing")); }),
              0);
    EXPECT_EQ(db.run([&](Connection& c) { return categories.deleteCategory(c, QStringLiteral("cat")); }), 1);
    // The product stays and only loses its link to the category. Its updated_at is still null, so
    // clearing the link does not count as a change to the product.
    EXPECT_TRUE(isNull(db.scalar(QStringLiteral("SELECT category_id FROM products WHERE id = 'p'"))));
    EXPECT_TRUE(isNull(db.scalar(QStringLiteral("SELECT updated_at FROM products WHERE id = 'p'"))));
}

TEST_F(ReferenceDaosTest, UpsertInsertsThenReplacesAndNeedsAnId) {
    const ProductCategoriesDao categories;
    db.run([&](Connection& c) {
        // The first call finds no row k and inserts it; the second finds it and updates it.
        categories.upsertCategory(c, ProductCategoriesCompanion{.id = "k", .name = "Uno", .iconCode = 7});
        categories.upsertCategory(c, ProductCategoriesCompanion{.id = "k", .name = "Dos"});
    });
    const auto stored =
        db.run([&](Connection& c) { return categories.getCategoryById(c, QStringLiteral("k")); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("Dos"));
    // The second companion has no icon code and the 7 survives, so the upsert replaces the columns
    // it is given and not the whole row.
    EXPECT_EQ(stored->iconCode, 7);
    // createArea makes up a missing id, but the upsert refuses one with InvalidDataError, and the
    // table still has its single row.
    EXPECT_THROW(db.run([&](Connection& c) {
        categories.upsertCategory(c, ProductCategoriesCompanion{.name = "Tres"});
    }),
                 InvalidDataError);
    EXPECT_EQ(db.count(QStringLiteral("product_categories")), 1);
}

TEST_F(ReferenceDaosTest, NestedTransactionFailureUndoesOnlyItsOwnStatements) {
    const SuppliersDao suppliers;
    db.run([&](Connection& c) {
        c.transaction([&] {
            suppliers.createSupplier(c, SuppliersCompanion{.id = "outer", .name = "A"});
            // The error is caught inside the outer transaction, so that one goes on and keeps its
            // row. Let through, it would undo the outer insert as well.
            try {
                // The first insert succeeds and the second repeats the id outer, which fails. As
                // both belong to the nested transaction, the failure also removes inner.
                c.transaction([&] {
                    suppliers.createSupplier(c, SuppliersCompanion{.id = "inner", .name = "B"});
                    suppliers.createSupplier(c, SuppliersCompanion{.id = "outer", .name = "dup"});
                });
            } catch (const DatabaseError&) {
            }
        });
    });
    EXPECT_EQ(db.count(QStringLiteral("suppliers")), 1);
    // The count alone would not tell which supplier stayed; this lookup shows that it is the outer
    // one.
    EXPECT_TRUE(db.run([&](Connection& c) { return suppliers.getSupplierById(c, QStringLiteral("outer")); }));
}

} // namespace
} // namespace brixo
