/*
 * Takes database files from older schema versions to the current one and checks their shape and
 * their rows. A case gives a starting version, a script that bends the file before the upgrade and
 * one that checks it afterwards; the shared test body builds, closes and opens the file, compares
 * it with the declared schema and then runs the case's check. A second suite makes a step fail by
 * putting a view in place of a table, checks where the upgrade stopped, restores the table and
 * opens the file again. Ids such as c1, s1 and wt1 come from the rows OldFileBuilder writes, so
 * those rows and the expectations here have to change together.
 */
#include "data/app_database/app_database.h"
#include "data/migrations/sql_values.h"
#include "data/tables/schema_tables.h"
#include "migration_test_support.h"
#include "old_file_builder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace brixo::testing {
namespace {

using Script = std::function<void(Connection&)>;

struct UpgradeCase {
    const char* name;
    int version;
    Script arrange; // bends the file of that version into the shape under test
    Script check;   // runs on the file after it reached the current version
    // Being last, it can be left out of an entry: aggregate initialization then makes it false and
    // the real steps build the file.
    bool byHand;    // the file of that version is written by hand, not made by the upgrade steps
};

void PrintTo(const UpgradeCase& upgrade, std::ostream* out) {
    *out << upgrade.name;
}

// Takes several statements separated by semicolons, so one call can replace a table and fill it.
void run(Connection& db, const char* sql) {
    db.executeScript(QString::fromUtf8(sql));
}

// Reads one value as text. Queries join columns with ||, which gives NULL as soon as one part is
// NULL, so columns that may be NULL are wrapped in ifnull.
QString q(Connection& db, const char* sql) {
    return text(db, QString::fromUtf8(sql));
}

// Ids made during the upgrade differ on each run, so only their form can be checked: 32 lowercase
// hex digits, that is 16 bytes, without the dashes of a UUID.
bool isSqliteHexId(const QString& id) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(id).hasMatch();
}

// Nothing bends the file in this case, so each expected value follows from a version-24 row that
// went through all the steps.
void checkFullPathFrom24(Connection& db) {
    // c2 had no sale (dropped by 25); c1 had no working turn (dropped by 31); their items went with them.
    EXPECT_EQ(rowCount(db, QStringLiteral("comandas")), 0);
    EXPECT_EQ(rowCount(db, QStringLiteral("comanda_items")), 0);
    // One pre-sale for each of the two sales, although only s1 had a comanda.
    EXPECT_EQ(integer(db, QStringLiteral("SELECT COUNT(*) FROM pre_sales WHERE status = 'paid'")), 2);
    EXPECT_TRUE(isSqliteHexId(q(db, "SELECT id FROM pre_sales WHERE sale_id = 's1'")));
    // The ids of the payment methods are not known here, so they are looked up by position: "cash"
    // of s1 belongs to sort order 0 and "card" of s2 to sort order 1.
    EXPECT_EQ(q(db, "SELECT payment_method FROM sales WHERE id = 's1'"),
              q(db, "SELECT id FROM payment_methods WHERE sort_order = 0"));
    EXPECT_EQ(q(db, "SELECT payment_method FROM sales WHERE id = 's2'"),
              q(db, "SELECT id FROM payment_methods WHERE sort_order = 1"));
    EXPECT_EQ(q(db, "SELECT returned_quantity || '/' || product_id FROM sale_items WHERE id = 'si1'"),
              "0/p1");
    EXPECT_EQ(q(db, "SELECT ingredient_id || '/' || ifnull(product_id, 'none') FROM purchase_items"),
              "i1/none");
    EXPECT_EQ(q(db, "SELECT quantity || '/' || ifnull(notes, 'none') FROM cart_items WHERE id = 'cl1'"),
              "3/none");
    // The second row had the command type "custom", which has no operation of its own and becomes
    // "update".
    EXPECT_EQ(texts(db, QStringLiteral("SELECT op_type FROM sync_logs ORDER BY id")),
              QStringList({QStringLiteral("create"), QStringLiteral("update")}));
    EXPECT_EQ(q(db, "SELECT entity_id FROM audit_logs WHERE id = 'al1'"), "s1");
    EXPECT_EQ(q(db, "SELECT name || '/' || role FROM users WHERE id = 'u1'"), "ana/admin");
    EXPECT_EQ(
        texts(db, QStringLiteral("SELECT module FROM permissions WHERE user_id = 'u1' ORDER BY module")),
        QStringList({"comandas", "dashboard", "inventory", "management", "pos", "reports", "settings"}));
    // The admin, who had no permissions, received all seven modules above; the other user must not
    // receive any.
    EXPECT_EQ(integer(db, QStringLiteral("SELECT COUNT(*) FROM permissions WHERE user_id = 'u2'")), 0);
    // hex() turns the blob into text that can be compared: both of its bytes must come through
    // unchanged.
    EXPECT_EQ(q(db, "SELECT hex(images) FROM products WHERE id = 'p1'"), "0102");
}

// A step is numbered by the version it starts from: step 36 takes a file from 36 to 37. A case's
// version is therefore also the number of the first step that its file still has to go through.
const UpgradeCase upgradeCases[] = {
    {"FullPathFrom24", 24, [](Connection&) {}, checkFullPathFrom24},
    {"ByHand25ComandasMoveToPreSales", 25, [](Connection&) {},
     [](Connection& db) {
         // Comanda c2 goes because it names no sale. Unlike on the full path, c1 outlives step 31,
         // since the hand-written file gives it the working turn wt1.
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id FROM comandas")), QStringList({"c1"}));
         EXPECT_TRUE(isSqliteHexId(q(db, "SELECT pre_sale_id FROM comandas WHERE id = 'c1'")));
         // Joining through the new column proves that it leads to the pre-sale of s1, the sale
         // that c1 belonged to.
         EXPECT_EQ(q(db, "SELECT p.sale_id || '/' || c.turn_number || '/' || c.priority FROM comandas c "
                         "JOIN pre_sales p ON p.id = c.pre_sale_id"),
                   "s1/1/0");
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id FROM comanda_items")), QStringList({"ci-1"}));
         // Sale s2 gets a pre-sale as well, though no comanda points at it.
         EXPECT_EQ(rowCount(db, QStringLiteral("pre_sales")), 2);
     },
     true},
    {"ByHand31ComandasWithoutATurnAreDropped", 31,
     [](Connection& db) {
         // The area and the pre-sale of c3 are valid, so the missing working turn is the only
         // reason for it to be dropped together with its item.
         run(db, "INSERT INTO comandas (id, area_id, pre_sale_id, status) VALUES ('c3', 'a1', 'ps2', "
                 "'pendiente');"
                 "INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES ('ci-3', 'c3', "
                 "'p1', 1);");
     },
     [](Connection& db) {
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id || '/' || pre_sale_id FROM comandas")),
                   QStringList({"c1/ps1"}));
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id FROM comanda_items")), QStringList({"ci-1"}));
     },
     true},
    {"ByHand36PaymentKeysBecomeIds", 36, [](Connection&) {},
     [](Connection& db) {
         // The hand-written file has fixed method ids, so the mapping can be checked literally:
         // the key "cash" becomes pm-cash and "card" becomes pm-card.
         EXPECT_EQ(texts(db, QStringLiteral("SELECT payment_method FROM sales ORDER BY id")),
                   QStringList({"pm-cash", "pm-card"}));
         EXPECT_EQ(
             texts(db, QStringLiteral("SELECT id || '/' || label FROM payment_methods ORDER BY sort_order")),
             QStringList({"pm-cash/Efectivo", "pm-card/Tarjeta", "pm-transfer/Transferencia"}));
     },
     true},
    {"ByHand38ItemReferencesBecomeOptional", 38,
     [](Connection& db) {
         // A returned quantity of 1 tells a copied value from a column that merely fell back to 0
         // in the rebuilt table.
         run(db,
             "INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total, returned_quantity) "
             "VALUES ('si2', 's2', 'p1', 1, 5.0, 5.0, 1);");
     },
     [](Connection& db) {
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id || '/' || product_id || '/' || returned_quantity FROM "
                                            "sale_items ORDER BY id")),
                   QStringList({"si1/p1/0", "si2/p1/1"}));
         EXPECT_EQ(
             q(db,
               "SELECT id || '/' || ingredient_id || '/' || ifnull(product_id, 'none') FROM purchase_items"),
             "pi1/i1/none");
     },
     true},
    {"PreSalesBackfilledOncePerSale", 25,
     [](Connection& db) {
         // Gives the version-25 file a pre_sales table before step 25 runs, so the step has to
         // work with the rows it finds there.
         db.createTable(tables::preSales);
         // Sale s1 already has two pre-sales, with pb inserted before pa: c1 must get pa, the
         // lower id, not the first one inserted. Sale s2 has none, so c3 needs a new one. The
         // working turn keeps these comandas from being dropped at step 31.
         run(db,
             "UPDATE comandas SET working_turn_id = 'wt1';"
             "INSERT INTO pre_sales (id, sale_id, status) VALUES ('pb', 's1', 'paid'), ('pa', 's1', 'paid');"
             "INSERT INTO comandas (id, area_id, sale_id, status, working_turn_id) "
             "VALUES ('c3', 'a1', 's2', 'listo', 'wt1');");
     },
     [](Connection& db) {
         EXPECT_EQ(q(db, "SELECT pre_sale_id FROM comandas WHERE id = 'c1'"), "pa");
         EXPECT_TRUE(isSqliteHexId(q(db, "SELECT pre_sale_id FROM comandas WHERE id = 'c3'")));
         EXPECT_EQ(
             q(db,
               "SELECT sale_id FROM pre_sales WHERE id = (SELECT pre_sale_id FROM comandas WHERE id = 'c3')"),
             "s2");
         // Still the two rows from the arrangement: a sale that already has a pre-sale gets no
         // further one.
         EXPECT_EQ(integer(db, QStringLiteral("SELECT COUNT(*) FROM pre_sales WHERE sale_id = 's1'")), 2);
         // Comanda c2 received a working turn above, but it is dropped all the same because it has
         // no sale.
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id FROM comandas ORDER BY id")),
                   QStringList({"c1", "c3"}));
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id FROM comanda_items")), QStringList({"ci-1"}));
     }},
    {"HalfDoneComandasRebuildIsFinished", 25,
     [](Connection& db) {
         // The state of a table rebuild that stopped after the old table was dropped and before
         // the new one took its name: the only copy of the comandas is in comandas_new, so
         // discarding that table would lose them.
         db.createTable(tables::preSales);
         run(db,
             "INSERT INTO pre_sales (id, sale_id, status) VALUES ('ps9', 's1', 'paid');"
             "DROP TABLE comandas;"
             "CREATE TABLE comandas_new (id TEXT NOT NULL PRIMARY KEY, area_id TEXT NOT NULL, "
             "pre_sale_id TEXT NOT NULL, sale_id TEXT NULL, working_turn_id TEXT NULL, status TEXT NOT NULL, "
             "depends_on_product_id TEXT NULL, cancellation_reason TEXT NULL, turn_number INTEGER NULL, "
             "created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NULL);"
             "INSERT INTO comandas_new (id, area_id, pre_sale_id, sale_id, working_turn_id, status, "
             "turn_number) "
             "VALUES ('c1', 'a1', 'ps9', 's1', 'wt1', 'listo', 7);");
     },
     [](Connection& db) {
         // The 7 shows that the stored row was taken over and not numbered afresh from 1; the
         // priority column was not in the half-built table and starts at 0.
         EXPECT_EQ(q(db, "SELECT pre_sale_id || '/' || turn_number || '/' || priority FROM comandas"),
                   "ps9/7/0");
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id FROM comanda_items")), QStringList({"ci-1"}));
     }},
    {"ComandasWithoutTurnOrAreaAreDropped", 31,
     [](Connection& db) {
         // c4 lacks a working turn and c5 names an area that does not exist, while c1 is made
         // valid. The pre-sale id is copied from c1 because it was generated. The comandas_new
         // table is a leftover in the opposite situation to the case above: comandas still exists,
         // so the leftover must not replace it.
         run(db, "UPDATE comandas SET working_turn_id = 'wt1' WHERE id = 'c1';"
                 "INSERT INTO comandas (id, area_id, pre_sale_id, status) "
                 "SELECT 'c4', 'a1', pre_sale_id, 'pendiente' FROM comandas WHERE id = 'c1';"
                 "INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
                 "SELECT 'c5', 'gone', pre_sale_id, 'wt1', 'pendiente' FROM comandas WHERE id = 'c1';"
                 "INSERT INTO comanda_items (id, comanda_id, product_id, quantity) "
                 "VALUES ('ci-4', 'c4', 'p1', 1), ('ci-5', 'c5', 'p1', 1);"
                 "CREATE TABLE comandas_new (id TEXT);");
     },
     [](Connection& db) {
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id FROM comandas")), QStringList({"c1"}));
         EXPECT_EQ(texts(db, QStringLiteral("SELECT id FROM comanda_items")), QStringList({"ci-1"}));
         // The column name is quoted because NOTNULL is an SQL keyword; 1 means that the column
         // refuses NULL.
         EXPECT_EQ(integer(db, QStringLiteral("SELECT \"notnull\" FROM pragma_table_info('comandas') "
                                              "WHERE name = 'working_turn_id'")),
                   1);
     }},
    {"PaymentKeysBecomeIdsWhereTheyMatch", 36,
     [](Connection& db) {
         // Replaces the table with one that has the old key column and no boolean checks, so
         // is_built_in can hold 5. No method has the key "voucher", which leaves sale s2 without a
         // match.
         run(db, "DROP TABLE payment_methods;"
                 "CREATE TABLE payment_methods (id TEXT NOT NULL PRIMARY KEY, key TEXT NOT NULL, label TEXT "
                 "NOT NULL, "
                 "icon_code INTEGER NOT NULL DEFAULT 1, color_value INTEGER NOT NULL DEFAULT 1, "
                 "requires_evidence INTEGER NOT NULL DEFAULT 0, is_built_in INTEGER NOT NULL DEFAULT 0, "
                 "active INTEGER NOT NULL DEFAULT 1, sort_order INTEGER NOT NULL DEFAULT 0, "
                 "created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NULL);"
                 "INSERT INTO payment_methods (id, key, label, is_built_in, requires_evidence, sort_order) "
                 "VALUES ('pm-cash', 'cash', 'Efectivo', 5, 0, 0), ('pm-qr', 'qr', 'QR', 0, 1, 1);"
                 "UPDATE sales SET payment_method = 'voucher' WHERE id = 's2';");
     },
     [](Connection& db) {
         EXPECT_EQ(q(db, "SELECT payment_method FROM sales WHERE id = 's1'"), "pm-cash");
         // A value that matches no key stays as it was, so the sale keeps its record of how it was
         // paid.
         EXPECT_EQ(q(db, "SELECT payment_method FROM sales WHERE id = 's2'"), "voucher");
         // Each string is two flags side by side: pm-cash gives 1 and 0, its 5 having become 1 to
         // satisfy the new check, and pm-qr gives 0 and 1.
         EXPECT_EQ(texts(db, QStringLiteral(
                                 "SELECT is_built_in || requires_evidence FROM payment_methods ORDER BY id")),
                   QStringList({"10", "01"}));
         // Rebuilt from the current declaration: its defaults and its boolean checks.
         EXPECT_EQ(
             q(db, "SELECT dflt_value FROM pragma_table_info('payment_methods') WHERE name = 'icon_code'"),
             "58825");
         EXPECT_TRUE(q(db, "SELECT sql FROM sqlite_master WHERE name = 'payment_methods'")
                         .contains(QStringLiteral("CHECK (\"is_built_in\" IN (0, 1))")));
     }},
    {"PaymentNamesMapBySortOrder", 36,
     [](Connection& db) {
         // Here names are matched by position: cash 0, card 1, transfer 2. With position 2
         // deleted, "transfer" has nothing to map to and must stay, as must "bitcoin", which is
         // not one of the names.
         run(db, "DELETE FROM payment_methods WHERE sort_order = 2;"
                 "UPDATE sales SET payment_method = 'card' WHERE id = 's1';"
                 "UPDATE sales SET payment_method = 'transfer' WHERE id = 's2';"
                 "INSERT INTO sales (id, total, payment_method, amount_paid, change, working_turn_id) "
                 "VALUES ('s3', 1.0, 'bitcoin', 1.0, 0.0, 'wt1');");
     },
     [](Connection& db) {
         EXPECT_EQ(q(db, "SELECT payment_method FROM sales WHERE id = 's1'"),
                   q(db, "SELECT id FROM payment_methods WHERE sort_order = 1"));
         EXPECT_EQ(q(db, "SELECT payment_method FROM sales WHERE id = 's2'"), "transfer");
         EXPECT_EQ(q(db, "SELECT payment_method FROM sales WHERE id = 's3'"), "bitcoin");
     }},
    {"ItemRebuildRepairsBrokenReferences", 38,
     [](Connection& db) {
         // Each table gets one row with a missing item and one with a missing parent. The item
         // reference becomes optional, so si2 and pi3 stay with NULL; a line cannot exist without
         // its sale or purchase, so si3 and pi2 go.
         run(db, "INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                 "VALUES ('si2', 's1', 'gone', 1, 1.0, 1.0), ('si3', 'gone', 'p1', 1, 1.0, 1.0);"
                 "INSERT INTO purchase_items (id, purchase_id, ingredient_id, quantity, unitary_price_buy, "
                 "total) "
                 "VALUES ('pi2', 'gone', 'i1', 1, 1, 1), ('pi3', 'pu1', 'gone', 1, 1, 1);");
     },
     [](Connection& db) {
         EXPECT_EQ(
             texts(db, QStringLiteral(
                           "SELECT id || ':' || ifnull(product_id, 'null') FROM sale_items ORDER BY id")),
             QStringList({"si1:p1", "si2:null"}));
         EXPECT_EQ(
             texts(db,
                   QStringLiteral(
                       "SELECT id || ':' || ifnull(ingredient_id, 'null') FROM purchase_items ORDER BY id")),
             QStringList({"pi1:i1", "pi3:null"}));
     }},
    {"TaxColumnsReshaped", 41,
     [](Connection& db) {
         // The index on type matters because SQLite refuses to drop a column that an index still
         // uses.
         run(db, "DROP TABLE taxes;"
                 "CREATE TABLE taxes (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, rate REAL NOT NULL "
                 "DEFAULT 0.0, "
                 "mode TEXT NULL, type TEXT NULL, is_default INTEGER NOT NULL DEFAULT 0, "
                 "sort_order INTEGER NOT NULL DEFAULT 0, is_active INTEGER NOT NULL DEFAULT 1, "
                 "created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NULL);"
                 "CREATE INDEX idx_taxes_type ON taxes (type);"
                 "INSERT INTO taxes (id, name, rate, mode, type) VALUES ('t1', 'IVA', 16.0, 'add', 'vat');");
     },
     [](Connection& db) {
         // The shared test body compares the columns with the declaration; this only reads the
         // values that must survive.
         EXPECT_EQ(q(db, "SELECT name || '/' || rate || '/' || is_active FROM taxes"), "IVA/16.0/1");
         EXPECT_EQ(q(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_taxes_type'"), "0");
     }},
    {"AddingToAMissingTableCreatesIt", 27, [](Connection& db) { run(db, "DROP TABLE audit_logs;"); },
     [](Connection& db) { EXPECT_EQ(rowCount(db, QStringLiteral("audit_logs")), 0); }},
    // Steps 25 and 36 read sales; without it they would fail at every start.
    {"StepsThatReadAMissingSalesTableCreateIt", 24, [](Connection& db) { run(db, "DROP TABLE sales;"); },
     [](Connection& db) {
         EXPECT_EQ(rowCount(db, QStringLiteral("sales")), 0);
         // Item si1 belonged to a sale that went with the dropped table, so it is removed as an
         // orphan, while the product it named stays.
         EXPECT_EQ(rowCount(db, QStringLiteral("sale_items")), 0);
         EXPECT_EQ(rowCount(db, QStringLiteral("products")), 1);
     }},
    {"OpTypeFollowsCommandType", 47,
     [](Connection& db) {
         run(db,
             "INSERT INTO sync_logs (command_type, entity_type, payload) VALUES ('delete', 'sale', '{}');");
     },
     [](Connection& db) {
         EXPECT_EQ(texts(db, QStringLiteral("SELECT op_type FROM sync_logs ORDER BY id")),
                   QStringList({"create", "update", "delete"}));
     }},
};

class UpgradeTest : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeTest, ReachesCurrentSchemaKeepingRows) {
    const UpgradeCase& upgrade = GetParam();
    QTemporaryDir dir;
    {
        // The inner scope ends the builder's connection before the app database opens the same
        // file.
        OldFileBuilder builder(dir.path());
        if (upgrade.byHand) {
            builder.writeByHand(upgrade.version);
        } else {
            builder.writeVersion24();
            builder.advanceTo(upgrade.version);
        }
        // The file already carries its version number, so the steps up to that version do not run
        // on the bent shape.
        upgrade.arrange(builder.connection());
    }
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    EXPECT_EQ(db->userVersion(), AppDatabase::schemaVersion);
    for (const TableInfo* table : allTables()) {
        // The name is built from pointer and length, so it does not depend on a terminating zero.
        const QString name = QString::fromUtf8(table->sqlName.data(), qsizetype(table->sqlName.size()));
        EXPECT_EQ(columnShapes(*db, name), expectedColumnShapes(name)) << name.toStdString();
    }
    // Compares the whole list, so an old index left behind fails the test just as a missing one
    // does.
    EXPECT_EQ(namedIndexes(*db), expectedNamedIndexes()) << "named indexes";
    EXPECT_TRUE(db->select(QStringLiteral("PRAGMA foreign_key_check")).empty());
    EXPECT_EQ(rowCount(*db, QStringLiteral("expense_categories")), 16);
    // The checks above are EXPECTs, which do not end the test, so the case's own check still runs
    // after a mismatch in shape.
    upgrade.check(*db);
}

INSTANTIATE_TEST_SUITE_P(OldFiles, UpgradeTest, ::testing::ValuesIn(upgradeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A step that fails must leave the file at the last completed step, with nothing of the failed step, so
// that the next open resumes there.
struct FailingStepCase {
    const char* name;
    int version;
    const char* blockedTable; // turned into a view, which no step can alter
    // Used twice: as the step number in the logged error and as the version the file must still
    // have.
    int stoppedAt;
    Script checkStopped;
};

const FailingStepCase failingStepCases[] = {
    {"StopsAfterCompletedSteps", 24, "audit_logs", 27,
     [](Connection& db) {
         // From version 24 the steps before 27 complete, and this column from one of them must
         // still be there after step 27 fails.
         EXPECT_TRUE(db.columnExists(QStringLiteral("comandas"), QStringLiteral("priority")));
     }},
    {"FailedStepLeavesNothingBehind", 25, "cart_items", 25,
     [](Connection& db) {
         // Step 25 is the first to run here and fails, so the table and column it brings must be
         // rolled back with it.
         EXPECT_FALSE(db.tableExists(QStringLiteral("pre_sales")));
         EXPECT_FALSE(db.columnExists(QStringLiteral("comandas"), QStringLiteral("pre_sale_id")));
         // Both items are still there, including the one of c2 that a completed step 25 removes.
         EXPECT_EQ(rowCount(db, QStringLiteral("comanda_items")), 2);
     }},
};

void PrintTo(const FailingStepCase& failing, std::ostream* out) {
    *out << failing.name;
}

class FailingStepTest : public ::testing::TestWithParam<FailingStepCase> {};

TEST_P(FailingStepTest, NextOpenResumes) {
    const FailingStepCase& failing = GetParam();
    const QString table = QString::fromUtf8(failing.blockedTable);
    QTemporaryDir dir;
    {
        OldFileBuilder builder(dir.path());
        builder.writeVersion24();
        builder.advanceTo(failing.version);
        // The view shows the same rows under the old name, so reading still works while altering
        // it fails. The rows themselves wait in the renamed table.
        builder.connection().executeScript(
            QStringLiteral("ALTER TABLE %1 RENAME TO %1_data; CREATE VIEW %1 AS SELECT * FROM %1_data;")
                .arg(table));
    }
    {
        const LogCapture log;
        EXPECT_ANY_THROW(openAppDatabase(dir.path()));
        const QStringList errors = log.messages(LogLevel::Error);
        // An ASSERT, because the next line reads the first entry and needs the list not to be
        // empty.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.front().contains(QStringLiteral("Upgrade step %1 failed").arg(failing.stoppedAt)))
            << errors.front().toStdString();
    }
    {
        auto db = openFile(dir.path());
        EXPECT_EQ(db->userVersion(), failing.stoppedAt);
        failing.checkStopped(*db);
        // The view has to go first to free the name; then the original table returns with its rows
        // and the blocked step can succeed.
        db->executeScript(QStringLiteral("DROP VIEW %1; ALTER TABLE %1_data RENAME TO %1;").arg(table));
    }
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    EXPECT_EQ(db->userVersion(), AppDatabase::schemaVersion);
    EXPECT_EQ(rowCount(*db, QStringLiteral("audit_logs")), 1);
    EXPECT_EQ(rowCount(*db, QStringLiteral("cart_items")), 1);
    // One per sale: the attempt that failed and the one that succeeded together must not fill the
    // table twice.
    EXPECT_EQ(rowCount(*db, QStringLiteral("pre_sales")), 2);
}

INSTANTIATE_TEST_SUITE_P(OldFiles, FailingStepTest, ::testing::ValuesIn(failingStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brixo::testing
