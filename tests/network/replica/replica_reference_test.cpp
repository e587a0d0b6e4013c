/*
 * Feeds single update and delete operations for reference data to a replica and reads the outcome
 * back with SQL. The tests cover defaults for missing fields, refusal of values of the wrong kind,
 * the several ways a link can be named, settings that belong to the device, and times and looks
 * taken from the server. Changes expected to succeed go through update and remove, where an
 * exception fails the test; where a refusal is possible, failure and updateFailure turn the
 * exception into its message.
 */
#include "core/l10n/l10n.h"
#include "replica_test_fixture.h"

namespace brixo {
namespace {

class ReplicaReferenceTest : public test::ReplicaTest {
protected:
    // The changes below refer to these ids, so they must exist first. Tables that are queried
    // without a WHERE clause, such as taxes and exchange_rates, get no rows here, so that the
    // query sees the test's own row alone.
    ReplicaReferenceTest() {
        m_db.addUser("u1");
        m_db.addProduct("p1", 0);
        m_db.addIngredient("i1", 0);
        m_db.addIngredient("i2", 0);
        m_db.addArea("a1");
        m_db.addArea("a2");
        m_db.execute("INSERT INTO currencies (id, code, name) VALUES ('c1', 'MXN', 'Peso')");
    }
};

// Each row: entity, data, the column read back, its expected text (empty: the change must fail).
TEST_F(ReplicaReferenceTest, ReferenceRowsTakeTheirDefaultsAndRefuseWrongKinds) {
    // Times differ by entity: the audit log takes epoch milliseconds, 1700000000000 being stored
    // as 1700000000 seconds, while a product category takes an ISO string and refuses that same
    // number. An unknown audit action is refused, whereas the unknown frequency "fortnightly"
    // falls back to monthly on day 1. Rates are joined to text in SQL, which gives "1.0"; read as
    // a number, text() would return "1".
    const std::vector<std::tuple<const char*, Json, const char*, const char*>> cases{
        {"paymentMethod", Json{{"id", "m1"}, {"label", "Tarjeta"}},
         "SELECT icon_code || '/' || color_value || '/' || active || '/' || requires_evidence FROM "
         "payment_methods "
         "WHERE id = 'm1'",
         "58825/4288585374/1/0"},
        {"paymentMethod", Json{{"id", "m2"}, {"iconCode", 1.5}}, nullptr, ""},
        {"exchangeRate", Json{{"id", "r1"}, {"currencyId", "c1"}}, "SELECT rate || '' FROM exchange_rates",
         "1.0"},
        {"tax", Json{{"id", "t1"}, {"name", "IVA"}},
         "SELECT name || '/' || rate || '/' || is_active FROM taxes", "IVA/0.0/1"},
        {"auditLog", Json{{"id", "g1"}, {"action", "create"}, {"createdAt", 1700000000000LL}},
         "SELECT created_at FROM audit_logs", "1700000000"},
        {"auditLog", Json{{"id", "g2"}, {"action", "explode"}}, nullptr, ""},
        {"productCategory", Json{{"id", "k1"}, {"name", "Bebidas"}, {"createdAt", 1700000000000LL}}, nullptr,
         ""},
        {"productCategory", Json{{"id", "k2"}, {"name", "Postres"}, {"createdAt", "2024-05-01T10:00:00.000"}},
         "SELECT name FROM product_categories", "Postres"},
        {"expenseCategory", Json{{"id", "e1"}, {"name", "Luz"}, {"createdAt", "yesterday"}}, nullptr, ""},
        {"fixedExpense",
         Json{{"id", "f1"}, {"description", "Renta"}, {"userId", "u1"}, {"frequency", "weekly"}},
         "SELECT frequency || ' ' || schedule_data FROM fixed_expenses WHERE id = 'f1'",
         "weekly {\"daysOfWeek\":[1]}"},
        {"fixedExpense",
         Json{{"id", "f2"}, {"description", "Luz"}, {"userId", "u1"}, {"frequency", "fortnightly"}},
         "SELECT frequency || ' ' || schedule_data FROM fixed_expenses WHERE id = 'f2'",
         "monthly {\"daysOfMonth\":[1]}"},
        {"fixedExpense",
         Json{{"id", "f3"}, {"description", "Gas"}, {"userId", "u1"}, {"endDate", 1700000000000LL}}, nullptr,
         ""},
    };
    for (const auto& [entity, data, query, expected] : cases) {
        // The operation's id is "x" in each case, yet the queries find the rows under the id
        // inside the data, so that is the id stored.
        const QString error = updateFailure(entity, "x", data);
        if (QString::fromUtf8(expected).isEmpty()) {
            EXPECT_FALSE(error.isEmpty()) << entity << " " << data.dump();
            // A case that must fail has a null query, so the loop moves on before the query is
            // used.
            continue;
        }
        EXPECT_EQ(error, QString()) << entity;
        EXPECT_EQ(text(QString::fromUtf8(query)), QString::fromUtf8(expected)) << entity;
    }
    // A refused change leaves no row behind: m2 is absent, and the single audit row is g1.
    EXPECT_EQ(value("SELECT count(*) FROM payment_methods WHERE id = 'm2'"), SqlValue(qint64(0)));
    EXPECT_EQ(m_db.count("audit_logs"), 1);
}

TEST_F(ReplicaReferenceTest, RecipeLinksAreNamedByProductAndIngredient) {
    // A link is keyed by its product and ingredient, not by the operation's id. The third change
    // meets the first pair again and overwrites 0.5 with 0.75; the second has no quantity and
    // stores 0.
    update("productIngredient", "x", Json{{"productId", "p1"}, {"ingredientId", "i1"}, {"quantity", 0.5}});
    update("productIngredient", "x", Json{{"productId", "p1"}, {"ingredientId", "i2"}});
    update("productIngredient", "x", Json{{"productId", "p1"}, {"ingredientId", "i1"}, {"quantity", 0.75}});
    EXPECT_EQ(text("SELECT group_concat(ingredient_id || '=' || quantity) FROM "
                   "(SELECT * FROM product_ingredients ORDER BY ingredient_id)"),
              "i1=0.75,i2=0.0");
    // A delete names the link as product|ingredient. One part, three parts or the reversed order
    // delete nothing and raise nothing, since remove would let an exception through.
    for (const char* named : {"p1", "p1|i2|x", "i2|p1"})
        remove("productIngredient", QString::fromUtf8(named));
    EXPECT_EQ(m_db.count("product_ingredients"), 2);
    remove("productIngredient", "p1|i2");
    EXPECT_EQ(text("SELECT ingredient_id FROM product_ingredients"), "i1");
}

TEST_F(ReplicaReferenceTest, UserAreaLinksFollowTheServersForms) {
    // The list form carries several areas of a user in one change; the repeated a1 yields one
    // link.
    update("userArea", "u1", Json{{"userId", "u1"}, {"areaIds", Json::array({"a1", "a1", "a2"})}});
    EXPECT_EQ(text("SELECT group_concat(area_id) FROM (SELECT area_id FROM user_areas ORDER BY area_id)"),
              "a1,a2");

    // Links can also be deleted by user and area joined with a colon.
    remove("userArea", "u1:a1");
    EXPECT_EQ(text("SELECT group_concat(area_id) FROM user_areas"), "a2");

    // The row form writes the server's link under its id; a delete by that id removes it alone.
    update("userArea", "ua9", Json{{"id", "ua9"}, {"userId", "u1"}, {"areaId", "a1"}});
    update("userArea", "ua9", Json{{"id", "ua9"}, {"userId", "u1"}, {"areaId", "a1"}});
    // The link to a2 came from the list form, so the test does not know its id. Sorting by area
    // puts a1 first, and section keeps just that entry.
    EXPECT_EQ(
        text("SELECT group_concat(id || '=' || area_id) FROM (SELECT * FROM user_areas ORDER BY area_id)")
            .section(',', 0, 0),
        "ua9=a1");
    // One link for a1 and one for a2: applying the same row twice added nothing.
    EXPECT_EQ(m_db.count("user_areas"), 2);
    remove("userArea", "ua9");
    EXPECT_EQ(text("SELECT group_concat(area_id) FROM user_areas"), "a2");
    // A row that names no area is refused.
    EXPECT_FALSE(updateFailure("userArea", "ua8", Json{{"id", "ua8"}, {"userId", "u1"}}).isEmpty());
}

TEST_F(ReplicaReferenceTest, DeviceLocalSettingsStayThePcsOwn) {
    // locale and ticketConfig have a stored value that must survive a change, and themeMode has
    // none and must not be created by one. businessName is not device-local, so it follows both
    // the change and the delete.
    m_db.execute("INSERT INTO app_settings (key, value) VALUES ('locale', 'de'), ('ticketConfig', '{}'), "
                 "('businessName', 'Old')");
    const std::vector<std::pair<const char*, const char*>> sets{
        {"locale", "en"}, {"ticketConfig", "{\"x\":1}"}, {"themeMode", "dark"}, {"businessName", "Brixo"}};
    for (const auto& [key, setting] : sets)
        update("appSetting", QString::fromUtf8(key), Json{{"key", key}, {"value", setting}});
    remove("appSetting", "locale");
    // Keys with a leading underscore are filtered out, as the database holds one of its own. The
    // escape is needed because a bare _ in LIKE matches any single character, which would exclude
    // every non-empty key.
    const QString settings =
        QStringLiteral("SELECT group_concat(key || '=' || value) FROM (SELECT * FROM "
                       "app_settings WHERE key NOT LIKE '\\_%' ESCAPE '\\' ORDER BY key)");
    EXPECT_EQ(text(settings), "businessName=Brixo,locale=de,ticketConfig={}");
    remove("appSetting", "businessName");
    EXPECT_EQ(text(settings), "locale=de,ticketConfig={}");
}

TEST_F(ReplicaReferenceTest, AreaInUseByAComandaStays) {
    m_db.addWorkingTurn("w1", "u1");
    m_db.addPreSale("ps1");
    m_db.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
                 "VALUES ('k1', 'a1', 'ps1', 'w1', 'pendiente')");
    // The refusal must carry the localized text, so the expected message comes from the current
    // language instead of a literal.
    EXPECT_EQ(failure(operation(OperationType::delete_, "area", "a1")),
              currentL10n().sNoSePuedeEliminarElAreaPorqueTiene());
    EXPECT_EQ(m_db.count("areas"), 2);
}

// The replica keeps the times and looks the server sends rather than the moment it applied them.
TEST_F(ReplicaReferenceTest, RowsKeepTheServersTimesAndLooks) {
    const Json times{{"createdAt", "2024-01-02T03:04:05.000"}, {"updatedAt", "2024-02-03T04:05:06.000"}};
    // The row is taken by value, so the shared times are merged into a copy that is then returned.
    const auto stamped = [&times](Json row) {
        row.update(times);
        return row;
    };
    update("tax", "t1", stamped(Json{{"id", "t1"}, {"name", "IVA"}, {"iconCode", 5}, {"colorValue", 7}}));
    update("area", "a3", stamped(Json{{"id", "a3"}, {"name", "Cocina"}}));
    update("supplier", "s1", stamped(Json{{"id", "s1"}, {"name", "Acme"}}));
    update("customer", "k1", stamped(Json{{"id", "k1"}, {"name", "Ana"}}));
    update("product", "p2", stamped(Json{{"id", "p2"}, {"name", "Pan"}, {"code", "P2"}}));
    update("ingredient", "i3", stamped(Json{{"id", "i3"}, {"name", "Sal"}, {"code", "S"}}));
    // The strings carry no offset and are read as local time, so the expected seconds are computed
    // here and not written as constants, which would hold in one time zone only.
    const qint64 created = QDateTime::fromString("2024-01-02T03:04:05", Qt::ISODate).toSecsSinceEpoch();
    const qint64 updated = QDateTime::fromString("2024-02-03T04:05:06", Qt::ISODate).toSecsSinceEpoch();
    for (const char* table : {"taxes", "areas", "suppliers", "customers", "products", "ingredients"}) {
        // Some of these tables also hold seeded rows; asking for both times together singles out
        // the stamped one.
        EXPECT_EQ(
            value(
                QStringLiteral("SELECT count(*) FROM %1 WHERE created_at = ? AND updated_at = ?").arg(table),
                {created, updated}),
            SqlValue(qint64(1)))
            << table;
    }
    EXPECT_EQ(text("SELECT icon_code || '/' || color_value FROM taxes"), "5/7");

    // A later change that leaves the looks out keeps them; one that sends null clears them.
    update("tax", "t1", Json{{"id", "t1"}, {"name", "IVA 2"}});
    EXPECT_EQ(text("SELECT name || ' ' || icon_code || '/' || color_value FROM taxes"), "IVA 2 5/7");
    update("tax", "t1", Json{{"id", "t1"}, {"name", "IVA 2"}, {"iconCode", nullptr}});
    // text() returns this marker for SQL NULL, which keeps it apart from an empty string.
    EXPECT_EQ(text("SELECT icon_code FROM taxes"), "<null>");
}

} // namespace
} // namespace brixo
