/*
 * Tests Connection, a wrapper around SQLite, on a real database file: binding and reading values,
 * cached statements, nested transactions, and tracking of the tables and rows that were read or
 * written. The fixture's commit listener appends a set of table names to m_commits for each
 * reported commit, and the notification tests compare that list. Inner transactions act as
 * savepoints, so their changes and marks reach the listener once the outermost one commits. Row
 * tracking starts from a mark taken beforehand, and an empty optional there means that the rows
 * are not known.
 */
#include "data/database/connection.h"
#include "data/database/database_error.h"
#include "data/database/statement_row.h"
#include "data/tables/schema_tables.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>

namespace brixo {
namespace {

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_connection = Connection::open(m_dir.filePath(QStringLiteral("test.sqlite")));
        m_connection->executeScript(QStringLiteral(
            "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, price REAL, data BLOB);"
            "CREATE TABLE others (id INTEGER PRIMARY KEY, note TEXT);"));
        // Set after the tables are created, so m_commits starts empty and holds just what a test
        // itself commits.
        m_connection->setCommitListener([this](const QSet<QString>& tables) { m_commits.push_back(tables); });
    }

    Connection& db() { return *m_connection; }

    void insertItem(const QString& name) {
        db().execute(QStringLiteral("INSERT INTO items (name) VALUES (?)"), {name});
    }

    // A table name cannot be bound as a parameter, so it is joined into the SQL text.
    qint64 count(const QString& table) {
        return std::get<qint64>(
            db().select(QStringLiteral("SELECT count(*) FROM ") + table).front().value(0));
    }

    // Declared before m_connection so that it is destroyed after it: the database is closed before
    // its directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_connection;
    std::vector<QSet<QString>> m_commits;
};

TEST_F(ConnectionTest, OpenSetsWalAndBusyTimeout) {
    EXPECT_EQ(std::get<QString>(db().select(QStringLiteral("PRAGMA journal_mode")).front().value(0)),
              QStringLiteral("wal"));
    // SQLite takes this timeout in milliseconds, so a locked database is retried for up to about
    // five seconds.
    EXPECT_EQ(std::get<qint64>(db().select(QStringLiteral("PRAGMA busy_timeout")).front().value(0)), 5000);
}

TEST_F(ConnectionTest, ValuesRoundTripWithTheirTypes) {
    // The integer has no exact double representation, so a detour through floating point would
    // change it. The empty text and empty blob must come back as their own types rather than as
    // NULL, and the other blob is given its length because it starts with a zero byte.
    const std::vector<SqlValue> cases = {
        std::monostate{}, qint64{-9007199254740993},   2.5,         QStringLiteral("ñandú ☕ 'q'"),
        QString(),        QByteArray("\0\x01\xff", 3), QByteArray()};
    for (const SqlValue& value : cases) {
        const std::vector<SqlRow> rows =
            db().select(QStringLiteral("SELECT ? AS v, typeof(?) AS t"), {value, value});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().value(QStringLiteral("v")), value)
            << std::get<QString>(rows.front().value(1)).toStdString();
    }
}

// Texts are bound as UTF-8 from a buffer of the statement's own, which must hold each argument apart and
// outlive the run, whatever another statement binds meanwhile.
TEST_F(ConnectionTest, BoundTextsKeepTheirOwnBytes) {
    // Each ñ takes two bytes in UTF-8, so this text needs 200,000 bytes although its length is
    // 100,000. The runs below mix it with short and empty texts, and one text begins with a NUL
    // that must not end it.
    const QString large(100'000, QChar(u'ñ'));
    const std::vector<std::vector<SqlValue>> runs = {
        {QStringLiteral("ñandú"), QString(), QStringLiteral("😀 x")},
        {QString(QChar(0)) + QStringLiteral("after a NUL"), QStringLiteral(""), qint64{7}},
        {large, QStringLiteral("short"), large},
        {QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("ccc")},
    };
    for (const std::vector<SqlValue>& args : runs) {
        const std::vector<SqlRow> rows = db().select(QStringLiteral("SELECT ?, ?, ?"), args);
        ASSERT_EQ(rows.size(), 1u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rows.front().value(i), args[std::size_t(i)]) << i;
    }
    // Half of a surrogate pair is stored as the replacement character, so the file holds UTF-8 only.
    EXPECT_EQ(db().select(QStringLiteral("SELECT hex(?)"), {QString(QChar(0xD83D))}).front().value(0),
              SqlValue(QStringLiteral("EFBFBD")));

    for (const char* name : {"a", "b", "c", "d"})
        insertItem(QString::fromLatin1(name));
    QStringList names;
    // The inner select binds a very long text while the outer statement is still stepping. If both
    // shared a buffer, the bound b could be overwritten and the row named b might turn up in the
    // result.
    db().forEachRow(QStringLiteral("SELECT name FROM items WHERE name <> ? ORDER BY id"),
                    {QStringLiteral("b")}, [&](const StatementRow& row) {
                        names.append(std::get<QString>(row.value(0)));
                        (void)db().select(QStringLiteral("SELECT ? || ?"), {QStringLiteral("zzzz"), large});
                    });
    EXPECT_EQ(names, (QStringList{"a", "c", "d"}));
}

// Statements are found by their text's identity first: texts of the same length, texts built anew each
// time and more texts than the cache keeps must each still run their own statement.
TEST_F(ConnectionTest, EachTextRunsItsOwnStatement) {
    // This one QString is passed again every 100 rounds, so its text keeps the same identity,
    // while the numbered texts are built anew.
    static const QString kept = QStringLiteral("SELECT 'kept'");
    for (int i = 0; i < 1200; ++i) {
        // 7 and 600 share no factor, so the first 600 rounds visit 600 different numbers and the
        // next 600 repeat them in the same order. For example, rounds 86 and 686 both give 2.
        const int n = (i * 7) % 600;
        const SqlValue answer = db().select(QStringLiteral("SELECT %1").arg(n)).front().value(0);
        ASSERT_EQ(answer, SqlValue(qint64(n))) << i;
        if (i % 100 == 0) {
            ASSERT_EQ(db().select(kept).front().value(0), SqlValue(QStringLiteral("kept")));
        }
    }
}

TEST_F(ConnectionTest, RowsGiveValuesByNameAndIndex) {
    db().execute(QStringLiteral("INSERT INTO items (name, price) VALUES (?, ?)"),
                 {QStringLiteral("tea"), 1.5});
    const std::vector<SqlRow> rows = db().select(QStringLiteral("SELECT id, name, price, data FROM items"));
    ASSERT_EQ(rows.size(), 1u);
    const SqlRow& row = rows.front();
    EXPECT_EQ(row.columnNames(), (QList<QString>{"id", "name", "price", "data"}));
    EXPECT_EQ(row.value(QStringLiteral("name")), SqlValue(QStringLiteral("tea")));
    EXPECT_EQ(row.value(2), SqlValue(1.5));
    EXPECT_TRUE(isNull(row.value(QStringLiteral("data"))));
    EXPECT_FALSE(row.contains(QStringLiteral("missing")));
    // A missing name and an index one past the last of four columns both throw rather than giving
    // NULL, which keeps them apart from the real NULL in data.
    EXPECT_THROW((void)row.value(QStringLiteral("missing")), DatabaseError);
    EXPECT_THROW((void)row.value(4), DatabaseError);
    EXPECT_EQ(row.toMap().value(QStringLiteral("name")), SqlValue(QStringLiteral("tea")));
    EXPECT_EQ(db().lastInsertRowId(), std::get<qint64>(row.value(0)));
    EXPECT_EQ(db().changes(), 1);
}

TEST_F(ConnectionTest, ErrorsCarrySqliteCodes) {
    insertItem(QStringLiteral("tea"));
    struct Case {
        const char* what;
        std::function<void()> action;
        int code;
    };
    // The constraint cases expect SQLite's extended codes, not the general SQLITE_CONSTRAINT. A
    // placeholder without an argument is refused with SQLITE_RANGE instead of being left NULL, and
    // the script case fails through its second statement.
    const std::vector<Case> cases = {
        {"syntax", [&] { db().execute(QStringLiteral("INSERT INTO nowhere VALUES (1)")); }, SQLITE_ERROR},
        {"unique", [&] { insertItem(QStringLiteral("tea")); }, SQLITE_CONSTRAINT_UNIQUE},
        {"not null", [&] { db().execute(QStringLiteral("INSERT INTO items (name) VALUES (NULL)")); },
         SQLITE_CONSTRAINT_NOTNULL},
        {"argument count", [&] { db().execute(QStringLiteral("INSERT INTO items (name) VALUES (?)")); },
         SQLITE_RANGE},
        {"script", [&] { db().executeScript(QStringLiteral("SELECT 1; SELEC 2;")); }, SQLITE_ERROR},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.code(), c.code) << c.what << ": " << error.what();
        }
    }
    // The statement that failed must not poison its cached twin.
    insertItem(QStringLiteral("coffee"));
    EXPECT_EQ(count(QStringLiteral("items")), 2);
}

TEST_F(ConnectionTest, TransactionCommitsAndReturnsTheBodysResult) {
    const int result = db().transaction([&] {
        insertItem(QStringLiteral("a"));
        insertItem(QStringLiteral("b"));
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(count(QStringLiteral("items")), 2);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ConnectionTest, TransactionRollsBackOnAnyException) {
    // An exception that has nothing to do with SQLite must also undo the insert, and it reaches
    // the caller with its own type.
    EXPECT_THROW(db().transaction([&] {
        insertItem(QStringLiteral("a"));
        throw std::logic_error("not a database error");
    }),
                 std::logic_error);
    // The first insert succeeds and the duplicate fails, so a count of 0 shows that the whole body
    // was undone.
    EXPECT_THROW(db().transaction([&] {
        insertItem(QStringLiteral("a"));
        insertItem(QStringLiteral("a"));
    }),
                 DatabaseError);
    EXPECT_EQ(count(QStringLiteral("items")), 0);
    EXPECT_FALSE(db().inTransaction());
    insertItem(QStringLiteral("after"));
    EXPECT_EQ(count(QStringLiteral("items")), 1);
}

TEST_F(ConnectionTest, FailedSavepointRollsBackOnlyItsOwnWork) {
    db().transaction([&] {
        insertItem(QStringLiteral("outer"));
        // The innermost row is released into the inner savepoint before that one fails, so it is
        // lost along with it. The outer transaction stays usable, and the next savepoint is kept.
        EXPECT_THROW(db().transaction([&] {
            insertItem(QStringLiteral("inner"));
            db().transaction([&] { insertItem(QStringLiteral("innermost")); });
            throw std::runtime_error("inner fails");
        }),
                     std::runtime_error);
        db().transaction([&] { insertItem(QStringLiteral("second inner")); });
    });
    const std::vector<SqlRow> rows = db().select(QStringLiteral("SELECT name FROM items ORDER BY id"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(0), SqlValue(QStringLiteral("outer")));
    EXPECT_EQ(rows[1].value(0), SqlValue(QStringLiteral("second inner")));
}

TEST_F(ConnectionTest, FailingOuterBodyUndoesCommittedSavepoints) {
    EXPECT_THROW(db().transaction([&] {
        // A savepoint that ends well is still provisional: its row lasts only if the outer
        // transaction commits.
        db().transaction([&] { insertItem(QStringLiteral("inner")); });
        throw std::runtime_error("outer fails");
    }),
                 std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("items")), 0);
}

TEST_F(ConnectionTest, CommittedWritesNotifyTheirTablesOnce) {
    db().transaction([&] {
        insertItem(QStringLiteral("a"));
        insertItem(QStringLiteral("b"));
        EXPECT_TRUE(m_commits.empty()) << "nothing before COMMIT";
    });
    // The others table has no rows, so this update changes none, yet its table is still reported.
    db().execute(QStringLiteral("UPDATE others SET note = 'x'"));
    ASSERT_EQ(m_commits.size(), 2u);
    EXPECT_EQ(m_commits[0], QSet<QString>{QStringLiteral("items")});
    EXPECT_EQ(m_commits[1], QSet<QString>{QStringLiteral("others")});
}

TEST_F(ConnectionTest, RolledBackWorkNotifiesNothing) {
    EXPECT_THROW(db().transaction([&] {
        insertItem(QStringLiteral("a"));
        throw std::runtime_error("fails");
    }),
                 std::runtime_error);
    // This succeeds because the first insert of the same name was rolled back. Its own commit is
    // cleared away, leaving the failed insert and the rolled back script to be checked.
    insertItem(QStringLiteral("a"));
    m_commits.clear();
    EXPECT_THROW(insertItem(QStringLiteral("a")), DatabaseError);
    db().executeScript(QStringLiteral("BEGIN; INSERT INTO others (note) VALUES ('x'); ROLLBACK;"));
    EXPECT_TRUE(m_commits.empty());
}

TEST_F(ConnectionTest, RolledBackSavepointDropsOnlyItsMarks) {
    db().transaction([&] {
        insertItem(QStringLiteral("a"));
        // The mark for others is made inside the savepoint and goes with it, while the mark for
        // items, made earlier in the outer transaction, survives to the commit.
        EXPECT_THROW(db().transaction([&] {
            db().execute(QStringLiteral("INSERT INTO others (note) VALUES ('x')"));
            throw std::runtime_error("fails");
        }),
                     std::runtime_error);
    });
    ASSERT_EQ(m_commits.size(), 1u);
    EXPECT_EQ(m_commits[0], QSet<QString>{QStringLiteral("items")});
}

TEST_F(ConnectionTest, WritesTheUpdateHookMissesAreStillNoticed) {
    insertItem(QStringLiteral("a"));
    // The order matters: others has to be altered before it is dropped.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("DELETE FROM items"), QStringLiteral("items")}, // truncate: no row callbacks
        {QStringLiteral("ALTER TABLE others ADD COLUMN extra TEXT"), QStringLiteral("others")},
        {QStringLiteral("DROP TABLE others"), QStringLiteral("others")},
    };
    for (const auto& [sql, table] : cases) {
        m_commits.clear();
        db().execute(sql);
        ASSERT_EQ(m_commits.size(), 1u) << sql.toStdString();
        EXPECT_TRUE(m_commits[0].contains(table)) << sql.toStdString();
    }
    m_commits.clear();
    // Names given by hand reach the listener as they are, even though no table called outside
    // exists.
    db().notifyTablesChanged({QStringLiteral("outside")});
    EXPECT_EQ(m_commits, (std::vector<QSet<QString>>{{QStringLiteral("outside")}}));
}

TEST_F(ConnectionTest, ReadTablesAreCollectedPerQuery) {
    // A query through a view also depends on the table under it. Both names are expected, so that
    // a write to items can be matched to such a query.
    db().execute(QStringLiteral("CREATE VIEW item_names AS SELECT name FROM items"));
    const std::vector<std::pair<QString, QSet<QString>>> cases = {
        {QStringLiteral("SELECT count(*) FROM items"), {QStringLiteral("items")}},
        {QStringLiteral("SELECT i.name FROM items i JOIN others o ON o.id = i.id"),
         {QStringLiteral("items"), QStringLiteral("others")}},
        {QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM others)"), {QStringLiteral("others")}},
        {QStringLiteral("SELECT name FROM item_names"),
         {QStringLiteral("item_names"), QStringLiteral("items")}},
        {QStringLiteral("SELECT 42"), {}},
    };
    for (const auto& [sql, expected] : cases) {
        // Twice: the second run uses the cached statement, whose tables were noted when it was prepared.
        for (int run = 0; run < 2; ++run) {
            const QSet<QString> read = db().tablesReadBy([&] { (void)db().select(sql); });
            EXPECT_EQ(read, expected) << sql.toStdString() << " run " << run;
        }
    }
}

// A reader that reads again only the rows named since its mark misses a change wherever a write goes
// unnamed: each kind of write either names its rows or leaves the answer unknown.
TEST_F(ConnectionTest, RowsWrittenSinceAMarkAreNamedOrNotKnown) {
    // The two rows get ids 1 and 2. The cases below share this data and run in order: the replace
    // case removes row 1 and its new row takes id 3, one above the highest, and the savepoint case
    // then updates row 3.
    insertItem(QStringLiteral("a"));
    insertItem(QStringLiteral("b"));
    // The price starts as NULL and NULL + 1 stays NULL, but the update still counts as a write of
    // that row.
    const auto updatePrice = [this](qint64 id) {
        db().execute(QStringLiteral("UPDATE items SET price = price + 1 WHERE id = ?"), {id});
    };
    const auto other = Connection::open(m_dir.filePath(QStringLiteral("test.sqlite")));
    const struct {
        const char* write;
        std::function<void()> run;
        // An empty set says that no row of items was written; no value says that it cannot be
        // told.
        std::optional<QSet<qint64>> rows;
    } cases[] = {
        {"an update", [&] { updatePrice(2); }, QSet<qint64>{2}},
        {"savepoints released into a transaction that had not and then had written the table",
         [&] {
             db().transaction([&] {
                 db().transaction([&] { updatePrice(1); });
                 db().transaction([&] { updatePrice(2); });
             });
         },
         QSet<qint64>{1, 2}},
        {"another table", [&] { db().execute(QStringLiteral("INSERT INTO others (note) VALUES ('x')")); },
         QSet<qint64>{}},
        {"a replace on conflict",
         [&] { db().execute(QStringLiteral("INSERT OR REPLACE INTO items (name) VALUES ('a')")); },
         QSet<qint64>{3}},
        {"a transaction with a savepoint rolled back",
         [&] {
             db().transaction([&] {
                 updatePrice(2);
                 // Row 3 is written and then undone, so just row 2 has to be named.
                 EXPECT_THROW(db().transaction([&] {
                     updatePrice(3);
                     throw std::runtime_error("fails");
                 }),
                              std::runtime_error);
             });
         },
         QSet<qint64>{2}},
        {"a transaction rolled back",
         [&] {
             EXPECT_THROW(db().transaction([&] {
                 updatePrice(2);
                 throw std::runtime_error("fails");
             }),
                          std::runtime_error);
         },
         QSet<qint64>{}},
        {"a write reported to nobody", [&] { db().notifyTablesChanged({QStringLiteral("items")}); },
         std::nullopt},
        {"another connection's commit",
         [&] { other->execute(QStringLiteral("UPDATE items SET price = 9 WHERE id = 2")); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        const std::optional<Connection::WriteMark> mark = db().writeMark();
        ASSERT_TRUE(mark.has_value());
        c.run();
        const std::optional<QSet<qint64>> written = db().rowsWrittenSince(*mark, QStringLiteral("items"));
        ASSERT_EQ(written.has_value(), c.rows.has_value());
        if (written) {
            EXPECT_TRUE(written->contains(*c.rows)) << "more rows than written are read again, never fewer";
        }
    }

    // While a transaction is open no new mark can be taken and an earlier one gives no answer; the
    // open work may still be rolled back.
    const Connection::WriteMark mark = *db().writeMark();
    db().transaction([&] {
        updatePrice(2);
        EXPECT_FALSE(db().writeMark().has_value()) << "inside a transaction";
        EXPECT_EQ(db().rowsWrittenSince(mark, QStringLiteral("items")), std::nullopt);
    });
    // A mark belongs to the connection that gave it, even when another one has the same file open.
    const Connection::WriteMark before = *db().writeMark();
    EXPECT_EQ(other->rowsWrittenSince(before, QStringLiteral("items")), std::nullopt)
        << "another connection's mark";
    db().execute(QStringLiteral("PRAGMA synchronous = OFF")); // many commits, none of which need to last
    // These commits touch others and not items, yet the answer for items is lost, because the log
    // is bounded and 300 commits push the mark out of it.
    for (int i = 0; i < 300; ++i)
        db().execute(QStringLiteral("INSERT INTO others (note) VALUES ('x')"));
    EXPECT_EQ(db().rowsWrittenSince(before, QStringLiteral("items")), std::nullopt)
        << "a mark the log has left";
}

// A write that goes from table to table row by row (a line, then its item's stock) has each table's rows
// reported, also across more tables than the hook keeps at hand and inside savepoints.
TEST_F(ConnectionTest, RowsOfTablesWrittenInTurnAreEachNamed) {
    const QStringList tables{"t1", "t2", "t3", "t4", "t5"};
    for (const QString& table : tables)
        db().execute(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, v INTEGER)").arg(table));
    const Connection::WriteMark mark = *db().writeMark();
    db().transaction([&] {
        // Changing tables on each insert keeps the writes from forming long runs on one table.
        // Rows 3, 6 and 9 go through savepoints, so they must also be carried into the outer
        // transaction on release.
        for (int row = 1; row <= 10; ++row) {
            for (const QString& table : tables) {
                if (row % 3 == 0)
                    db().transaction(
                        [&] { db().execute(QStringLiteral("INSERT INTO %1 (v) VALUES (1)").arg(table)); });
                else
                    db().execute(QStringLiteral("INSERT INTO %1 (v) VALUES (1)").arg(table));
            }
        }
    });
    QSet<qint64> all;
    for (qint64 id = 1; id <= 10; ++id)
        all.insert(id);
    for (const QString& table : tables) {
        const std::optional<QSet<qint64>> written = db().rowsWrittenSince(mark, table);
        ASSERT_TRUE(written.has_value()) << table.toStdString();
        EXPECT_TRUE(written->contains(all)) << table.toStdString();
    }
}

TEST_F(ConnectionTest, CachedSelectSeesColumnsAddedLater) {
    insertItem(QStringLiteral("a"));
    EXPECT_EQ(db().select(QStringLiteral("SELECT * FROM items")).front().size(), 4);
    db().execute(QStringLiteral("ALTER TABLE items ADD COLUMN stock INTEGER NOT NULL DEFAULT 3"));
    // The text is the same as before the ALTER, so a cached statement has to be prepared again or
    // it would still give four columns. The existing row shows the default, 3.
    const std::vector<SqlRow> rows = db().select(QStringLiteral("SELECT * FROM items"));
    EXPECT_EQ(rows.front().value(QStringLiteral("stock")), SqlValue(qint64{3}));
}

TEST_F(ConnectionTest, SchemaQueries) {
    EXPECT_EQ(db().userVersion(), 0);
    db().setUserVersion(48);
    EXPECT_EQ(db().userVersion(), 48);
    EXPECT_TRUE(db().tableExists(QStringLiteral("items")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("nowhere")));
    EXPECT_TRUE(db().columnExists(QStringLiteral("items"), QStringLiteral("price")));
    EXPECT_FALSE(db().columnExists(QStringLiteral("items"), QStringLiteral("cost")));
    // A missing table gives false here, not an error.
    EXPECT_FALSE(db().columnExists(QStringLiteral("nowhere"), QStringLiteral("price")));
}

TEST_F(ConnectionTest, CreatesTheSchemaTablesInOrderAndAddsColumns) {
    db().createAllTables();
    db().createAllTables(); // IF NOT EXISTS: a second run changes nothing
    // Ordering sqlite_master by rowid gives the order of creation here, which must match
    // allTables. The fixture's own tables and SQLite's internal ones are left out.
    const std::vector<SqlRow> rows = db().select(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN ('items', 'others') "
        "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    const auto tables = allTables();
    ASSERT_EQ(rows.size(), tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(std::get<QString>(rows[i].value(0)).toStdString(), tables[i]->sqlName);
    }
    db().execute(QStringLiteral("ALTER TABLE areas DROP COLUMN description"));
    // The column is dropped first so that addColumn has something to restore; it is given the
    // table definition and the column's name, not its SQL type.
    db().addColumn(tables::areas, "description");
    EXPECT_TRUE(db().columnExists(QStringLiteral("areas"), QStringLiteral("description")));
}

} // namespace
} // namespace brixo
