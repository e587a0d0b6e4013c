#include "data/tables/schema_tables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace brixo {
namespace {

// A database file holding every table, created from the generated statements only.
class FreshSchema : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running. The tables are created in the
    // order of allTables, which the first test relies on.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QByteArray path = m_dir.filePath(QStringLiteral("schema.sqlite")).toUtf8();
        ASSERT_EQ(sqlite3_open(path.constData(), &m_db), SQLITE_OK);
        for (const TableInfo* t : allTables())
            exec(std::string(t->createStatement));
    }
    // Closes the file before the temporary directory, a member, is removed. If SetUp stopped
    // before opening the database the handle is still null, and closing null does nothing.
    void TearDown() override { sqlite3_close(m_db); }

    // Throws on an SQL error, so that a test can expect a constraint to refuse a statement and an
    // unexpected error can't pass unnoticed.
    void exec(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
        // The message belongs to SQLite, so it is copied before being freed, and freed before the
        // throw, which would otherwise leak it.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        if (rc != SQLITE_OK)
            throw std::runtime_error(message + " in: " + sql);
    }

    // First column of every row; NULL reads as nullopt.
    std::vector<std::optional<std::string>> column(const std::string& sql, int index = 0) {
        // If preparing fails, the statement stays null: the check reports the SQL, the loop ends
        // at once and the result is empty.
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        std::vector<std::optional<std::string>> out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text is only valid until the next step, so it is copied into the result. A null
            // pointer here stands for SQL NULL.
            const auto* text = sqlite3_column_text(stmt, index);
            out.push_back(text ? std::optional<std::string>(reinterpret_cast<const char*>(text))
                               : std::nullopt);
        }
        sqlite3_finalize(stmt);
        return out;
    }

    // Having no row or a NULL value throws instead of passing for a number.
    long long scalar(const std::string& sql) { return std::stoll(column(sql).at(0).value()); }

    // SQLite reports a default as the SQL text of its expression, so a string default keeps its
    // quotes. A column without a default gives nullopt, and an unknown column throws because no
    // row comes back.
    std::optional<std::string> defaultOf(const std::string& table, const std::string& col) {
        return column("SELECT dflt_value FROM pragma_table_info('" + table + "') WHERE name = '" + col + "'")
            .at(0);
    }

    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
};

TEST_F(FreshSchema, CreatesTheTablesInCreationOrderWithTheirColumnCounts) {
    const std::vector<std::pair<std::string, int>> expected = {
        {"areas", 8},
        {"taxes", 11},
        {"product_categories", 5},
        {"products", 15},
        {"ingredients", 11},
        {"product_ingredients", 3},
        {"users", 7},
        {"permissions", 3},
        {"working_turns", 9},
        {"currencies", 6},
        {"customers", 10},
        {"sales", 20},
        {"sale_items", 10},
        {"cart_instances", 6},
        {"cart_items", 9},
        {"stock_movements", 9},
        {"app_settings", 3},
        {"purchases", 7},
        {"purchase_items", 7},
        {"sale_returns", 7},
        {"sale_return_items", 4},
        {"suppliers", 9},
        {"expenses", 6},
        {"expense_categories", 5},
        {"audit_logs", 9},
        {"exchange_rates", 4},
        {"pre_sales", 6},
        {"comandas", 12},
        {"comanda_items", 5},
        {"user_areas", 3},
        {"sync_logs", 9},
        {"mermas", 9},
        {"fixed_expenses", 12},
        {"payment_methods", 10},
        {"command_results", 4},
    };

    // Ordering by rowid gives the order of creation. The filter drops SQLite's internal tables,
    // such as the sequence table it adds for the AUTOINCREMENT key of sync_logs.
    const auto names = column(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
    // Must be fatal, because the loop uses the same index for both lists.
    ASSERT_EQ(names.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, count] = expected[i];
        EXPECT_EQ(names[i], name);
        EXPECT_EQ(scalar("SELECT count(*) FROM pragma_table_info('" + name + "')"), count) << name;
        // The count is compared with the metadata as well, so the declaration and the statement
        // generated for it can't drift apart.
        EXPECT_EQ(allTables()[i]->columns.size(), static_cast<size_t>(count)) << name;
    }
    // The sum of the counts listed above, taken in a single query over all tables.
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master m, pragma_table_info(m.name) WHERE m.type = 'table' "
                     "AND m.name NOT LIKE 'sqlite_%'"),
              273);
}

TEST_F(FreshSchema, DeclaresTheForeignKeysWithTheirDeleteActions) {
    EXPECT_EQ(
        scalar(
            "SELECT count(*) FROM sqlite_master m, pragma_foreign_key_list(m.name) WHERE m.type = 'table'"),
        46);
    struct Case {
        std::string table, column, parent, onDelete;
    };
    const std::vector<Case> cases = {
        {"sales", "customer_id", "customers", "SET NULL"},
        {"sales", "working_turn_id", "working_turns", "NO ACTION"},
        {"sale_return_items", "return_id", "sale_returns", "CASCADE"},
        {"comandas", "working_turn_id", "working_turns", "CASCADE"},
        {"pre_sales", "cart_instance_id", "cart_instances", "SET NULL"},
        {"product_ingredients", "ingredient_id", "ingredients", "CASCADE"},
        {"purchase_items", "product_id", "products", "SET NULL"},
        {"audit_logs", "user_id", "users", "NO ACTION"},
    };
    for (const Case& c : cases) {
        const std::string where =
            " FROM pragma_foreign_key_list('" + c.table + "') WHERE \"from\" = '" + c.column + "'";
        // Comparing the whole list also requires that the column has exactly one foreign key.
        EXPECT_EQ(column("SELECT \"table\"" + where), std::vector<std::optional<std::string>>{c.parent})
            << c.table << "." << c.column;
        // NO ACTION is what SQLite reports when the declaration has no ON DELETE clause.
        EXPECT_EQ(column("SELECT on_delete" + where).at(0), c.onDelete) << c.table << "." << c.column;
    }
}

TEST_F(FreshSchema, StoresTheDeclaredDefaults) {
    const std::string now = "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)";
    struct Case {
        std::string table, column;
        std::optional<std::string> dflt;
    };
    // Here nullopt means that no default is declared. For sales.total, which is NOT NULL, an
    // insert therefore has to supply the value.
    const std::vector<Case> cases = {
        {"sales", "id", std::nullopt},
        {"sales", "created_at", now},
        {"sales", "payment_method", "''"},
        {"sales", "subtotal", "0.0"},
        {"sales", "exchange_rate", "1.0"},
        {"sales", "total", std::nullopt},
        {"users", "role", "'cashier'"},
        {"currencies", "symbol", "'$'"},
        {"payment_methods", "icon_code", "58825"},
        {"payment_methods", "color_value", "4288585374"},
        {"payment_methods", "active", "1"},
        {"cart_instances", "is_active", "0"},
        {"sync_logs", "op_type", "'update'"},
        {"fixed_expenses", "frequency_interval", "1"},
        {"working_turns", "start_time", std::nullopt},
        {"app_settings", "updated_at", now},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultOf(c.table, c.column), c.dflt) << c.table << "." << c.column;
}

TEST_F(FreshSchema, EnforcesBooleanChecksUniquenessAndTheSequenceKey) {
    exec("INSERT INTO areas (id, name, active) VALUES ('a', 'Bar', 1)");
    // A boolean is stored as an integer, so it takes a constraint to refuse a 2.
    EXPECT_THROW(exec("INSERT INTO areas (id, name, active) VALUES ('b', 'Bar', 2)"), std::runtime_error);
    exec("INSERT INTO currencies (id, code, name) VALUES ('c1', 'USD', 'Dollar')");
    EXPECT_THROW(exec("INSERT INTO currencies (id, code, name) VALUES ('c2', 'USD', 'Other')"),
                 std::runtime_error);

    exec("INSERT INTO sync_logs (command_type, entity_type, payload) VALUES ('create', 'sale', '{}')");
    exec("INSERT INTO sync_logs (command_type, entity_type, payload) VALUES ('create', 'sale', '{}')");
    // Removes the highest id on purpose. An ordinary integer key would give 2 out again; with
    // AUTOINCREMENT the next row gets 3, so a journal position is not reused.
    exec("DELETE FROM sync_logs WHERE id = 2");
    exec("INSERT INTO sync_logs (command_type, entity_type, payload) VALUES ('create', 'sale', '{}')");
    EXPECT_EQ(scalar("SELECT max(id) FROM sync_logs"), 3);
    // The inserts leave op_type out, so it falls back to its default, whatever command_type says.
    EXPECT_EQ(column("SELECT op_type FROM sync_logs WHERE id = 3").at(0), "update");
}

TEST(SchemaTables, SalesStatementIsExact) {
    EXPECT_EQ(
        tables::sales.createStatement,
        R"(CREATE TABLE IF NOT EXISTS "sales" ("id" TEXT NOT NULL, "subtotal" REAL NOT NULL DEFAULT 0.0, "discount" REAL NOT NULL DEFAULT 0.0, "discount_type" TEXT NULL, "discount_value" REAL NOT NULL DEFAULT 0.0, "tax_rate" REAL NOT NULL DEFAULT 0.0, "tax_amount" REAL NOT NULL DEFAULT 0.0, "total" REAL NOT NULL, "payment_method" TEXT NOT NULL DEFAULT '', "amount_paid" REAL NOT NULL, "change" REAL NOT NULL, "evidence" TEXT NULL, "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "working_turn_id" TEXT NOT NULL REFERENCES working_turns (id), "currency_id" TEXT NULL REFERENCES currencies (id), "exchange_rate" REAL NOT NULL DEFAULT 1.0, "customer_id" TEXT NULL REFERENCES customers (id) ON DELETE SET NULL, "served_by_user_id" TEXT NULL REFERENCES users (id), "returned_total" REAL NOT NULL DEFAULT 0.0, "tax_breakdown" TEXT NULL, PRIMARY KEY ("id"));)");
    // SQLite allows AUTOINCREMENT only in the column's own definition, so this key is declared
    // there and the table-level key list stays empty.
    EXPECT_EQ(tables::syncLogs.columns[0].definition, R"("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)");
    EXPECT_TRUE(tables::syncLogs.primaryKey.empty());
    ASSERT_EQ(tables::productIngredients.primaryKey.size(), 2u);
    EXPECT_EQ(tables::productIngredients.primaryKey[1], "ingredient_id");
}

TEST(SchemaTables, ColumnFlagsFollowTheDeclarationRules) {
    // NOT NULL without a default makes a column required on insert. The id of sales fits that
    // description too, but is exempt because the client generates a UUID for it.
    const ColumnInfo* total = tables::sales.column("total");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->requiredOnInsert);
    EXPECT_FALSE(tables::sales.column("id")->requiredOnInsert);
    EXPECT_TRUE(tables::sales.column("id")->uuidClientDefault);
    // Both columns are nullable TEXT in the database; only the metadata tells that one of them
    // goes through a converter.
    EXPECT_EQ(tables::sales.column("tax_breakdown")->converter, ConverterKind::TaxBreakdown);
    EXPECT_EQ(tables::sales.column("discount_type")->converter, ConverterKind::None);
    EXPECT_EQ(tables::products.column("images")->converter, ConverterKind::Images);
    EXPECT_EQ(tables::stockMovements.column("movement_type")->enumName, "MovementType");
    EXPECT_EQ(tables::mermas.column("description")->minLength, -1);
    EXPECT_EQ(tables::mermas.column("description")->maxLength, 500);
    EXPECT_EQ(tables::users.column("name")->maxLength, 255);
    // Exempt for another reason than the id of sales: here the database assigns the value.
    EXPECT_FALSE(tables::syncLogs.column("id")->requiredOnInsert);
    EXPECT_EQ(tables::sales.column("no_such_column"), nullptr);

    int bools = 0, uniques = 0;
    for (const TableInfo* t : allTables()) {
        for (const ColumnInfo& c : t->columns) {
            // The comparison adds 1 when it holds and 0 otherwise.
            bools += c.type == SqlType::Bool;
            uniques += c.unique;
        }
    }
    EXPECT_EQ(bools, 10);
    EXPECT_EQ(uniques, 6);
}

TEST_F(FreshSchema, AddedColumnsMatchTheCreatedOnes) {
    EXPECT_EQ(tables::sales.addColumnStatement("tax_breakdown"),
              QStringLiteral(R"(ALTER TABLE "sales" ADD COLUMN "tax_breakdown" TEXT NULL;)"));
    // Asking for an unknown column throws here, whereas the plain column lookup returns null.
    EXPECT_THROW((void)tables::sales.addColumnStatement("nope"), std::out_of_range);

    // Columns that upgrades add to older files: the added shape must equal the created one.
    const std::vector<std::pair<const TableInfo*, std::string>> added = {
        {&tables::sales, "returned_total"}, {&tables::sales, "tax_breakdown"},
        {&tables::syncLogs, "op_type"},     {&tables::areas, "color_value"},
        {&tables::cartItems, "notes"},      {&tables::products, "category_id"}};
    for (const auto& [table, col] : added) {
        const std::string name(table->sqlName);
        // Stands in for an older table that lacks the column. IF NOT EXISTS is needed because
        // sales appears twice in the list, and its second column goes into the same table.
        exec("CREATE TABLE IF NOT EXISTS old_" + name + " (x INTEGER)");
        std::string sql = table->addColumnStatement(col).toStdString();
        // Inserts the prefix after the first quote, which opens the table name: "sales" becomes
        // "old_sales" and the column name stays untouched.
        sql.insert(sql.find('"') + 1, "old_");
        exec(sql);
        // Joins type, NOT NULL flag and default into one string, for example TEXT|0|- for
        // tax_breakdown. Without ifnull, a missing default would turn the whole string into NULL
        // and hide a difference in the other two parts.
        const std::string info =
            "SELECT type || '|' || \"notnull\" || '|' || ifnull(dflt_value, '-') FROM pragma_table_info('";
        EXPECT_EQ(column(info + "old_" + name + "') WHERE name = '" + col + "'"),
                  column(info + name + "') WHERE name = '" + col + "'"))
            << name << "." << col;
    }
}

} // namespace
} // namespace brixo
