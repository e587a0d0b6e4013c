/*
 * Checks how a client replica's tables are replaced by a server snapshot. A database is seeded
 * with rows the snapshot lacks, the snapshot is applied, and SQL read back afterwards shows what
 * was replaced, kept or refused. The first test awaits the coroutine overload of the sync, the
 * others go through the fixture's fullSync on a connection of the test database. The last one
 * builds its snapshot from a second database with the entity JSON functions, so the writing and
 * the reading of that JSON are checked against each other.
 */
#include "network/commands/entity_json.h"
#include "replica_test_fixture.h"

#include <QCoroTask>

namespace brixo {
namespace {

// A snapshot as the server sends it: one list of entity maps per table key.
Json snapshot() {
    // Some entries probe what the import tolerates: the modules "stock" and 3 yield no permission,
    // the null role becomes cashier, the setting with a null key is skipped, and null in place of
    // the auditLogs list counts as no rows. The rows refer to one another, ua1 to u1 and a1 for
    // instance, so an id changed here has to change in its links too.
    return Json{
        {"users", Json::array({Json{{"id", "u1"},
                                    {"name", "Ana"},
                                    {"password", "h"},
                                    {"role", "admin"},
                                    {"modules", Json::array({"pos", "stock", 3})}},
                               Json{{"id", "u2"}, {"name", "Bea"}, {"password", "h"}, {"role", nullptr}}})},
        {"areas", Json::array({Json{{"id", "a1"}, {"name", "Cocina"}}})},
        {"workingTurns", Json::array({Json{{"id", "w1"},
                                           {"openedByUserId", "u1"},
                                           {"startTime", "2024-05-01T08:00:00.000"},
                                           {"initialCash", 10}}})},
        {"products", Json::array({Json{{"id", "p1"}, {"name", "Pan"}, {"code", "P1"}, {"stock", 4}}})},
        {"ingredients", Json::array({Json{{"id", "i1"}, {"name", "Sal"}, {"code", "S"}}})},
        {"productIngredients",
         Json::array({Json{{"productId", "p1"}, {"ingredientId", "i1"}, {"quantity", 1}}})},
        {"userAreas", Json::array({Json{{"id", "ua1"}, {"userId", "u1"}, {"areaId", "a1"}}})},
        {"appSettings", Json::array({Json{{"key", "locale"}, {"value", "en"}},
                                     Json{{"key", "businessName"}, {"value", "Brixo"}},
                                     Json{{"key", nullptr}, {"value", "x"}}})},
        {"auditLogs", nullptr},
    };
}

class ReplicaFullSyncTest : public test::ReplicaTest {
protected:
    // The ids seeded here do not occur in the snapshot, so a surviving row can be told from one
    // the sync brought in. The locale is in both, 'de' here and 'en' there, which shows whose
    // value wins.
    ReplicaFullSyncTest() {
        m_db.addUser("old");
        m_db.addProduct("p9", 3);
        m_db.execute("INSERT INTO audit_logs (id, action, entity_type) VALUES ('g1', 'create', 'product')");
        m_db.execute("INSERT INTO app_settings (key, value) VALUES ('locale', 'de'), ('themeMode', 'dark'), "
                     "('lowStockAlert', '5')");
        m_db.execute(
            "INSERT INTO sync_logs (command_type, entity_type, payload) VALUES ('create', 'product', '{}')");
    }

    QString settings() {
        // The inner query sorts by key because group_concat joins rows as they arrive; the
        // expected strings are therefore in key order.
        return text(
            "SELECT group_concat(key || '=' || value) FROM (SELECT * FROM app_settings ORDER BY key)");
    }
};

TEST_F(ReplicaFullSyncTest, SnapshotReplacesTheReplicaButTheDeviceLocalSettingsAndJournal) {
    // This overload is a coroutine, so waitFor runs an event loop until it has finished.
    QCoro::waitFor(m_replica.applyFullSync(snapshot()));
    EXPECT_EQ(text("SELECT group_concat(id || '/' || role) FROM (SELECT * FROM users ORDER BY id)"),
              "u1/admin,u2/cashier");
    EXPECT_EQ(text("SELECT group_concat(module) FROM permissions"), "pos");
    EXPECT_EQ(text("SELECT group_concat(id) FROM products"), "p1");
    EXPECT_EQ(m_db.count("product_ingredients"), 1);
    EXPECT_EQ(m_db.count("audit_logs"), 0);
    // businessName arrives with the snapshot, locale keeps 'de' over the server's 'en', and
    // themeMode stays although the snapshot lacks it. lowStockAlert is absent there too but is not
    // device-local, so it goes.
    EXPECT_EQ(settings(), "businessName=Brixo,locale=de,themeMode=dark");
    EXPECT_EQ(m_db.count("sync_logs"), 1);
}

TEST_F(ReplicaFullSyncTest, AFailingRowLeavesTheReplicaAsItWas) {
    // A role outside the known ones, which gets no default as null does; an item whose comanda
    // does not exist; a product without a name. Each row takes the place of the whole list under
    // its key while the other lists stay valid, so the import also has good rows that must not
    // remain.
    const std::vector<std::pair<const char*, Json>> broken{
        {"users", Json{{"id", "u3"}, {"name", "Cy"}, {"password", "h"}, {"role", "chef"}}},
        {"comandaItems", Json{{"id", "ci1"}, {"comandaId", "nowhere"}, {"productId", "p1"}}},
        {"products", Json{{"id", "p2"}, {"code", "P2"}}},
    };
    EXPECT_ANY_THROW(fullSync(Json::array())) << "a snapshot that is no map";
    for (const auto& [key, row] : broken) {
        Json tables = snapshot();
        tables[key] = Json::array({row});
        EXPECT_ANY_THROW(fullSync(tables)) << key;
        EXPECT_EQ(text("SELECT group_concat(id) FROM users"), "old") << key;
        EXPECT_EQ(text("SELECT group_concat(id) FROM products"), "p9") << key;
        EXPECT_EQ(m_db.count("audit_logs"), 1) << key;
        // lowStockAlert is the telling entry, since a completed sync drops it. The key with the
        // leading underscore is not seeded by this class but is in the database before the sync.
        EXPECT_EQ(settings(), "_expense_icon_repair_v1=true,locale=de,lowStockAlert=5,themeMode=dark") << key;
    }
}

// After the row-form changes and a snapshot the replica holds exactly the server's links.
TEST_F(ReplicaFullSyncTest, UserAreaLinksEndEqualToTheServers) {
    // The snapshot brings ua1; the two changes add ua2 and delete ua1. The second snapshot lists
    // the link that is left, which must be neither doubled nor given another id.
    fullSync(snapshot());
    update("userArea", "ua2", Json{{"id", "ua2"}, {"userId", "u2"}, {"areaId", "a1"}});
    remove("userArea", "ua1");
    EXPECT_EQ(text("SELECT group_concat(id || ':' || user_id) FROM user_areas"), "ua2:u2");
    Json tables = snapshot();
    tables["userAreas"] = Json::array({Json{{"id", "ua2"}, {"userId", "u2"}, {"areaId", "a1"}}});
    fullSync(tables);
    EXPECT_EQ(text("SELECT group_concat(id || ':' || user_id) FROM user_areas"), "ua2:u2");
}

// The server's entity JSON of a row, applied to the replica, stores that same row.
TEST_F(ReplicaFullSyncTest, ServerRowsRoundTripUnchanged) {
    // The timestamps all differ and the area has no updated_at, so swapped columns or a time
    // filled in for NULL would show in the comparison.
    test::DaoTestDatabase server;
    server.addUser("u1");
    server.execute("INSERT INTO taxes (id, name, rate, icon_code, color_value, created_at, updated_at) "
                   "VALUES ('t1', 'IVA', 16, 5, 7, 1700000000, 1700000500)");
    server.execute("INSERT INTO areas (id, name, icon_code, created_at, updated_at) VALUES ('a1', 'Bar', 3, "
                   "1700000100, NULL)");
    server.execute("INSERT INTO products (id, name, code, stock, tax_id, area_id, created_at, updated_at) "
                   "VALUES ('p1', 'Pan', 'P1', 4, 't1', 'a1', 1700000200, 1700000300)");
    server.execute("INSERT INTO suppliers (id, name, phone, created_at, updated_at) VALUES ('s1', 'Acme', "
                   "'55', 1700000400, 1700000600)");
    const Json tables = server.run([&](Connection& connection) {
        AppDatabase& app = server.app();
        Json products = Json::array();
        for (const Product& row : app.productsDao().getAllProducts(connection))
            products.push_back(productToJson(row));
        Json taxes = Json::array();
        for (const Tax& row : app.taxesDao().getAllTaxes(connection))
            taxes.push_back(taxToJson(row));
        Json areas = Json::array();
        for (const Area& row : app.areasDao().getAllAreas(connection))
            areas.push_back(areaToJson(row));
        Json suppliers = Json::array();
        for (const Supplier& row : app.suppliersDao().getAllSuppliers(connection))
            suppliers.push_back(supplierToJson(row));
        return Json{{"taxes", taxes}, {"areas", areas}, {"products", products}, {"suppliers", suppliers}};
    });
    fullSync(tables);
    for (const char* table : {"taxes", "areas", "products", "suppliers"}) {
        const QString rows = QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table);
        const auto stored = m_db.run([&](Connection& connection) { return connection.select(rows); });
        const auto original = server.run([&](Connection& connection) { return connection.select(rows); });
        // A differing row count ends the test here, because the loop below uses one index for both
        // results.
        ASSERT_EQ(stored.size(), original.size()) << table;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            for (int column = 0; column < original[i].size(); ++column)
                EXPECT_TRUE(stored[i].value(column) == original[i].value(column))
                    << table << "." << original[i].columnName(column).toStdString();
        }
    }
}

} // namespace
} // namespace brixo
