/*
 * Runs Database against real files in a temporary folder, covering requests on its worker,
 * concurrent reads, and watches whose results come again after writes. Work is handed over as
 * lambdas that take a Connection, and its outcome returns through runSync, through an awaited
 * task, or through events on the test's thread. Watch results take the last way, so a test has to
 * let the worker finish and then process events before it compares. WatchTest builds on
 * DatabaseTest and adds a database and a receiver, which the watches share.
 */
#include "data/database/database.h"
#include "data/database/database_error.h"
#include "data/database/database_open_error.h"
#include "data/database/first_result_wait.h"
#include "data/database/statement_row.h"
#include "wait_for_task.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace brixo {
namespace {

// The table name is joined into the SQL because SQLite cannot bind a name as a parameter, so pass
// plain literals. A count(*) without grouping gives one row even for an empty table, which makes
// front() valid here.
qint64 countRows(Connection& connection, const QString& table) {
    return std::get<qint64>(
        connection.select(QStringLiteral("SELECT count(*) FROM ") + table).front().value(0));
}

// Runs as the open handler, so it can meet a file that already has the tables, as when a test
// makes a second Database in the same folder. IF NOT EXISTS lets that open succeed.
void createTestTables(Connection& connection) {
    connection.executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS items (id INTEGER PRIMARY KEY, name TEXT);"
                       "CREATE TABLE IF NOT EXISTS others (id INTEGER PRIMARY KEY);"));
}

class DatabaseTest : public ::testing::Test {
protected:
    // Called once for DatabaseTest and again for WatchTest, while a process may have just one
    // QCoreApplication, hence the check. The application keeps a reference to argc and uses argv
    // for its whole life, so these are static as well.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "database_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Neither level of "nested/data" exists in a fresh temporary folder, so opening the database
    // has to create both.
    QString folder() const { return m_dir.filePath(QStringLiteral("nested/data")); }

    std::unique_ptr<Database> makeDatabase(Database::OpenHandler onOpen = createTestTables) {
        return std::make_unique<Database>(folder(), QStringLiteral("test.sqlite"), std::move(onOpen));
    }

    // As a member of the base fixture it is destroyed after WatchTest's m_db and after the locals
    // of a test, so a database is gone before its folder is removed.
    QTemporaryDir m_dir;
};

TEST_F(DatabaseTest, NothingIsCreatedBeforeTheFirstRequest) {
    auto db = makeDatabase();
    EXPECT_EQ(db->filePath(), folder() + QStringLiteral("/test.sqlite"));
    // Gives a worker that opened the file too early time to show it; without the pause the check
    // below could pass by being quick.
    QThread::msleep(50);
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_EQ(db->runSync([](Connection& c) { return c.userVersion(); }), 0);
    EXPECT_TRUE(QFileInfo::exists(db->filePath()));
}

TEST_F(DatabaseTest, RequestsRunInOrderOnOneWorkerThread) {
    auto db = makeDatabase();
    // Neither container has a lock. The bodies run one after another on the worker, and this
    // thread reads them after all requests have finished.
    std::vector<int> order;
    QSet<QThread*> threads;
    std::vector<QCoro::Task<void>> pending;
    for (int i = 0; i < 40; ++i) {
        auto body = [&order, &threads, i](Connection&) {
            order.push_back(i);
            threads.insert(QThread::currentThread());
        };
        // Requests 0, 3, 6 and so on block, the rest are queued. When runSync returns for 3,
        // requests 1 and 2 must have run already, so a blocking call that jumped the queue would
        // show up as a wrong order.
        if (i % 3 == 0)
            db->runSync(body);
        else
            pending.push_back(db->run(body));
    }
    // The bodies hold references to order and threads, so each task must be finished before the
    // test looks at them or leaves.
    for (QCoro::Task<void>& task : pending)
        waitForTask(std::move(task));
    std::vector<int> expected(40);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    ASSERT_EQ(threads.size(), 1);
    EXPECT_NE(*threads.begin(), QThread::currentThread());
}

TEST_F(DatabaseTest, ResultsAndErrorsTravelBackToTheCaller) {
    auto db = makeDatabase();
    // No transaction surrounds the three statements. The third breaks the UNIQUE rule, but the
    // table and the first row stay, which is the 1 counted further down.
    auto insertTwice = [](Connection& c) {
        c.execute(QStringLiteral("CREATE TABLE u (v TEXT UNIQUE)"));
        c.execute(QStringLiteral("INSERT INTO u VALUES ('x')"));
        c.execute(QStringLiteral("INSERT INTO u VALUES ('x')"));
    };
    try {
        waitForTask(db->run(insertTwice));
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_UNIQUE);
    }
    // The return type is spelled out because a lambda that does nothing but throw would be deduced
    // as void, and this case is about a request with a result.
    EXPECT_THROW(db->runSync([](Connection&) -> int { throw std::logic_error("logic"); }), std::logic_error);

    // The closure is a named variable on purpose: a coroutine lambda reads its captures through
    // the closure object, which must therefore live until the coroutine has ended.
    auto caller = [&]() -> QCoro::Task<QString> {
        const qint64 inserted =
            co_await db->run([](Connection& c) { return countRows(c, QStringLiteral("u")); });
        try {
            co_await db->run([](Connection&) { throw std::runtime_error("second"); });
        } catch (const std::runtime_error& error) {
            co_return QStringLiteral("%1 %2").arg(inserted).arg(QString::fromUtf8(error.what()));
        }
        co_return QString();
    };
    EXPECT_EQ(waitForTask(caller()), QStringLiteral("1 second"));
}

TEST_F(DatabaseTest, FailedOpenFailsThePendingRequestAndTheNextOneRetries) {
    // Counts runs of the open handler. The first request opens and fails, the second opens again
    // and succeeds, and the third finds the connection open, which leaves the counter at 2.
    int opens = 0;
    auto db = makeDatabase([&opens](Connection& c) {
        if (++opens == 1)
            throw std::runtime_error("upgrade failed");
        createTestTables(c);
    });
    try {
        (void)db->runSync([](Connection& c) { return countRows(c, QStringLiteral("items")); });
        ADD_FAILURE() << "no error";
    } catch (const DatabaseOpenError& error) {
        EXPECT_EQ(error.cause(), DatabaseOpenError::Cause::Other);
        EXPECT_EQ(error.message(),
                  QStringLiteral("Cannot open the database %1: upgrade failed").arg(db->filePath()));
    }
    EXPECT_EQ(db->runSync([](Connection& c) { return countRows(c, QStringLiteral("items")); }), 0);
    EXPECT_EQ(db->runSync([](Connection& c) { return countRows(c, QStringLiteral("items")); }), 0);
    EXPECT_EQ(opens, 2);
}

TEST_F(DatabaseTest, CloseFinishesQueuedRequestsAndRefusesLaterOnes) {
    auto db = makeDatabase();
    // The task starts at the call, so the insert is already queued when close() runs, although its
    // result is awaited later.
    QCoro::Task<qint64> queued = db->run([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('kept')"));
        return countRows(c, QStringLiteral("items"));
    });
    db->close();
    EXPECT_EQ(waitForTask(std::move(queued)), 1);
    // The second attempt shows that a refused request leaves the database closed instead of making
    // the next one open it again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            db->runSync([](Connection&) {});
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.code(), SQLITE_MISUSE);
        }
    }
    EXPECT_THROW(waitForTask(db->run([](Connection&) { return 1; })), DatabaseError);
}

// A reader holds its view of one commit for as long as it reads, while the worker's writes go on; what its
// body throws, or a write it tries, comes back to the caller.
TEST_F(DatabaseTest, AReadSeesOneCommitWhileTheWorkerGoesOnWriting) {
    auto db = makeDatabase();
    db->runSync(
        [](Connection& c) { c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('before')")); });
    // The read's body and this thread run at the same time and signal each other through these two
    // flags, so they have to be atomic.
    std::atomic<bool> firstCounted{false};
    std::atomic<bool> written{false};
    QCoro::Task<std::pair<qint64, qint64>> reading = db->read([&](Connection& c) {
        const qint64 first = countRows(c, QStringLiteral("items"));
        firstCounted = true;
        // The limit ends the read after 5 s if the write never completes, so that a writer blocked
        // by the reader fails the test rather than hanging it.
        QDeadlineTimer limit(5000);
        while (!written && !limit.hasExpired())
            QThread::msleep(1);
        return std::pair(first, countRows(c, QStringLiteral("items")));
    });
    // The read starts once the worker has answered, which the event loop hands on.
    while (!firstCounted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // This returns while the reader is still between its two counts. Both of its counts must be 1
    // even so, and the 2 is seen by a request made after the read.
    db->runSync(
        [](Connection& c) { c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('during')")); });
    written = true;
    EXPECT_EQ(waitForTask(std::move(reading)), std::pair(qint64(1), qint64(1)));
    EXPECT_EQ(db->runSync([](Connection& c) { return countRows(c, QStringLiteral("items")); }), 2);

    EXPECT_THROW(waitForTask(db->read([](Connection&) -> int { throw std::logic_error("logic"); })),
                 std::logic_error);
    try {
        (void)waitForTask(db->read([](Connection& c) {
            c.execute(QStringLiteral("DELETE FROM items"));
            return c.changes();
        }));
        ADD_FAILURE() << "a reader wrote";
    } catch (const DatabaseError& error) {
        // The low byte of an extended SQLite code is its primary code: 264, for one, is 8 + 256
        // and masks to 8, SQLITE_READONLY. The check thus accepts any read-only variant.
        EXPECT_EQ(error.code() & 0xff, SQLITE_READONLY);
    }
    db->close();
    EXPECT_THROW(waitForTask(db->read([](Connection&) { return 1; })), DatabaseError);
}

class WatchTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db = makeDatabase();
    }

    // The handler keeps a reference to results, so the vector must outlive the watch; declare it
    // before the handle. The query runs on the worker, while the handler is checked to run on the
    // application's thread.
    WatchHandle watchItemCount(std::vector<qint64>& results, QObject* receiver) {
        return m_db->watch([](Connection& c) { return countRows(c, QStringLiteral("items")); },
                           [&results](qint64 count) {
                               EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                               results.push_back(count);
                           },
                           receiver);
    }

    // Every delivery caused by earlier requests has been posted once a later request returned.
    void settle() {
        // The request is empty because its place in the queue is what counts. Waiting comes first:
        // events processed before the worker is done would miss results that it posts afterwards.
        m_db->runSync([](Connection&) {});
        QCoreApplication::processEvents();
    }

    void write(const QString& sql) {
        m_db->runSync([sql](Connection& c) { c.execute(sql); });
    }

    std::unique_ptr<Database> m_db;
    // Declared after m_db, so it is destroyed first, while the database still exists.
    QObject m_receiver;
};

TEST_F(WatchTest, ReRunsAfterCommittedWritesToItsTablesOnly) {
    std::vector<qint64> results;
    WatchHandle handle = watchItemCount(results, &m_receiver);
    settle();
    EXPECT_EQ(results, (std::vector<qint64>{0}));

    write(QStringLiteral("INSERT INTO items (name) VALUES ('a')"));
    settle();
    EXPECT_EQ(results, (std::vector<qint64>{0, 1}));

    // Neither this write to another table nor the rolled back insert may deliver anything, so the
    // results below are unchanged.
    write(QStringLiteral("INSERT INTO others DEFAULT VALUES"));
    EXPECT_THROW(m_db->runSync([](Connection& c) {
        c.transaction([&] {
            c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('rolled back')"));
            throw std::runtime_error("abort");
        });
    }),
                 std::runtime_error);
    settle();
    EXPECT_EQ(results, (std::vector<qint64>{0, 1}));

    // Two inserts in one transaction give one new result, so the count goes from 1 to 3 without a
    // 2. The 3 is delivered although the DELETE follows before any events are processed.
    m_db->runSync([](Connection& c) {
        c.transaction([&] {
            c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('b')"));
            c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('c')"));
        });
    });
    write(QStringLiteral("DELETE FROM items"));
    settle();
    EXPECT_EQ(results, (std::vector<qint64>{0, 1, 3, 0}));
}

TEST_F(WatchTest, FollowsEveryTableTheQueryReads) {
    std::vector<qint64> results;
    WatchHandle handle = m_db->watch(
        [](Connection& c) {
            // Puts both counts into one number so that each change shows: 0 at first, 1 after the
            // row in others, 1 * 100 + 1 = 101 after the row in items.
            return countRows(c, QStringLiteral("items")) * 100 + countRows(c, QStringLiteral("others"));
        },
        [&results](qint64 value) { results.push_back(value); }, &m_receiver);
    write(QStringLiteral("INSERT INTO others DEFAULT VALUES"));
    write(QStringLiteral("INSERT INTO items (name) VALUES ('a')"));
    settle();
    EXPECT_EQ(results, (std::vector<qint64>{0, 1, 101}));
}

TEST_F(WatchTest, StopsWithItsHandleOrItsReceiver) {
    std::vector<qint64> stoppedResults;
    std::vector<qint64> orphanResults;
    WatchHandle handle = watchItemCount(stoppedResults, &m_receiver);
    auto receiver = std::make_unique<QObject>();
    WatchHandle orphan = watchItemCount(orphanResults, receiver.get());
    settle();
    handle.stop();
    // Destroying the receiver ends its watch without a call to stop(), and the handle, still in
    // scope, has to report that.
    receiver.reset();
    EXPECT_FALSE(handle.isActive());
    EXPECT_FALSE(orphan.isActive());
    write(QStringLiteral("INSERT INTO items (name) VALUES ('a')"));
    settle();
    EXPECT_EQ(stoppedResults, (std::vector<qint64>{0}));
    EXPECT_EQ(orphanResults, (std::vector<qint64>{0}));
}

// A stopped watch's query and handler, and whatever they hold, go at the worker's next request of any kind.
TEST_F(WatchTest, AStoppedWatchLetsGoOfWhatItHoldsAtTheNextRequest) {
    enum class Stop { afterItsFirstResult, byItsReceiver, beforeItsFirstRun };
    for (const Stop stop : {Stop::afterItsFirstResult, Stop::byItsReceiver, Stop::beforeItsFirstRun}) {
        SCOPED_TRACE(static_cast<int>(stop));
        // Both lambdas copy this pointer and the test drops its own copy below. The weak pointer
        // therefore expires once the query and the handler have both been destroyed.
        auto held = std::make_shared<int>(0);
        const std::weak_ptr<int> watched = held;
        auto receiver = std::make_unique<QObject>();
        WatchHandle handle =
            m_db->watch([held](Connection& c) { return countRows(c, QStringLiteral("items")); },
                        [held](qint64) {}, receiver.get());
        held.reset();
        // Skipping settle() here lets stop() come before the first result has been delivered, and
        // possibly before the query has run.
        if (stop != Stop::beforeItsFirstRun)
            settle();
        if (stop == Stop::byItsReceiver)
            receiver.reset();
        else
            handle.stop();
        m_db->runSync([](Connection&) {});
        QCoreApplication::processEvents();
        EXPECT_TRUE(watched.expired());
    }
}

// A watch holds the texts of its last two results once more, so that the receiver's drop of a result is not
// the last one; it lets go of them two results later, when it stops, and when the database closes.
TEST_F(WatchTest, AResultsTextsAreHeldUntilTwoLaterResultsOrTheWatchsEnd) {
    enum class End { twoLaterResults, stopped, databaseClosed };
    for (const End end : {End::twoLaterResults, End::stopped, End::databaseClosed}) {
        SCOPED_TRACE(static_cast<int>(end));
        m_db = makeDatabase();
        // Each round opens the same file again, so the row left by the round before has to go
        // first.
        write(QStringLiteral("DELETE FROM items"));
        write(QStringLiteral("INSERT INTO items (name) VALUES ('first')"));
        QString first;
        WatchHandle handle =
            m_db->watch([](Connection& c) { return c.select(QStringLiteral("SELECT name FROM items")); },
                        [&first](const std::vector<SqlRow>& rows) {
                            // Keeps the text of the first result and ignores later ones. The copy
                            // shares its characters with the row's string, so isDetached() tells
                            // whether anyone else still holds them.
                            if (first.isNull())
                                first = std::get<QString>(rows.front().value(0));
                        },
                        &m_receiver);
        settle();
        ASSERT_EQ(first, QStringLiteral("first"));
        EXPECT_FALSE(first.isDetached());
        // With two results held, the second leaves {first, second} and the third leaves {second,
        // third}, which frees the first text. After close() there is no settle(), so the text must
        // have been let go by the time close() returns.
        switch (end) {
        case End::twoLaterResults:
            write(QStringLiteral("UPDATE items SET name = 'second'"));
            settle();
            EXPECT_FALSE(first.isDetached()); // the receiver may still show it until the next result comes
            write(QStringLiteral("UPDATE items SET name = 'third'"));
            settle();
            break;
        case End::stopped:
            handle.stop();
            settle();
            break;
        case End::databaseClosed:
            m_db->close();
            break;
        }
        EXPECT_TRUE(first.isDetached());
        EXPECT_EQ(first, QStringLiteral("first"));
    }
}

// Only so many texts of one statement are held: a long list is not kept twice over.
TEST_F(WatchTest, TheTextsHeldOfOneStatementAreBounded) {
    std::vector<SqlRow> result;
    WatchHandle handle = m_db->watch(
        [](Connection& c) {
            // Yields 't1', 't2' and so on, one row more than the limit, so the first text falls
            // within it and the last one just outside.
            return c.select(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i < ?) SELECT 't' || i FROM n"),
                            {qint64(StatementRow::keptLimit + 1)});
        },
        [&result](std::vector<SqlRow> rows) { result = std::move(rows); }, &m_receiver);
    std::vector<SqlRow> longText;
    WatchHandle longHandle = m_db->watch(
        [](Connection& c) {
            // SQLite's printf repeats the character as often as the precision says, which makes a
            // single text one character over the size limit.
            return c.select(QStringLiteral("SELECT printf('%.*c', ?, 'x')"),
                            {qint64(StatementRow::keptTextBytes + 1)});
        },
        [&longText](std::vector<SqlRow> rows) { longText = std::move(rows); }, &m_receiver);
    settle();
    ASSERT_EQ(result.size(), StatementRow::keptLimit + 1);
    ASSERT_EQ(longText.size(), 1U);
    // These copies are taken before the results are cleared. After that, a text that is still
    // shared must be held on the database's side, and a detached one is held by this test alone.
    QString firstText = std::get<QString>(result.front().value(0));
    QString lastText = std::get<QString>(result.back().value(0));
    QString image = std::get<QString>(longText.front().value(0));
    result.clear();
    longText.clear();
    EXPECT_FALSE(firstText.isDetached());
    EXPECT_TRUE(lastText.isDetached());
    EXPECT_EQ(image.size(), qsizetype(StatementRow::keptTextBytes + 1));
    EXPECT_TRUE(image.isDetached());
}

// The event loop waits a moment for first results still to come; every way a first run ends must count as
// come, or each later sleep of the loop would wait in vain.
TEST_F(WatchTest, EveryFirstRunEndsTheEventLoopsWaitForIt) {
    const std::shared_ptr<detail::FirstResultWait> wait = detail::FirstResultWait::ofCurrentThread();
    ASSERT_NE(wait, nullptr);
    std::vector<qint64> results;
    QString failure;
    auto onError = [&failure](std::exception_ptr) { failure = QStringLiteral("failed"); };
    {
        // Four first runs that end differently: with a result, with a late result, with an error,
        // and stopped before delivery. A fifth, refused by the closed database, follows below and
        // must leave nothing pending even before events are processed.
        WatchHandle delivered = watchItemCount(results, &m_receiver);
        WatchHandle slow = m_db->watch(
            [](Connection&) {
                QThread::msleep(5); // longer than the loop waits
                return 1;
            },
            [&results](int value) { results.push_back(value); }, &m_receiver);
        WatchHandle failing =
            m_db->watch([](Connection& c) { return c.select(QStringLiteral("SELECT * FROM nowhere")); },
                        [](const std::vector<SqlRow>&) {}, &m_receiver, onError);
        WatchHandle stopped = watchItemCount(results, &m_receiver);
        stopped.stop();
        settle();
        EXPECT_EQ(wait->pending(), 0);
    }
    m_db->close();
    WatchHandle refused = watchItemCount(results, &m_receiver);
    EXPECT_EQ(wait->pending(), 0);
    QCoreApplication::processEvents();
    // The 0 comes from the delivered watch and the 1 from the slow one; the failing, stopped and
    // refused watches add nothing.
    EXPECT_EQ(results, (std::vector<qint64>{0, 1}));
    EXPECT_EQ(failure, QStringLiteral("failed"));
}

// A first result that comes while the event loop waits for it runs there, before the loop sleeps; one that
// comes later is posted. Either way its handler runs once, and a watch it stops gets nothing more.
TEST_F(WatchTest, FirstResultsReachTheirHandlersOnceWhileTheLoopWaits) {
    std::vector<qint64> results;
    std::vector<qint64> stoppedResults;
    for (int round = 0; round < 20; ++round) {
        QEventLoop loop;
        // Ends the loop after 5 s if no result arrives, so a lost delivery fails the size check
        // instead of hanging the test.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        // Declared ahead of the first watch because that watch's handler refers to it. It is
        // assigned before loop.exec(), and so before the handler can run.
        WatchHandle stopped;
        WatchHandle handle = m_db->watch([](Connection& c) { return countRows(c, QStringLiteral("items")); },
                                         [&](qint64 count) {
                                             results.push_back(count);
                                             stopped.stop();
                                             loop.quit();
                                         },
                                         &m_receiver);
        stopped = watchItemCount(stoppedResults, &m_receiver);
        loop.exec();
        // Gives a second delivery of the same result the chance to arrive. The vector grows across
        // rounds, so after round 0 it must hold exactly 1 result, and a repeat would make it 2.
        settle();
        ASSERT_EQ(results.size(), std::size_t(round + 1));
    }
    EXPECT_EQ(stoppedResults, std::vector<qint64>{});
}

// A request answered while the thread waits for a watch's first result, and the result after it.
QCoro::Task<void> answerAfterAMoment(Database& db, std::vector<char>& order) {
    co_await db.run([](Connection&) {
        // Spins instead of sleeping, since a sleep can last far longer than the 50 microseconds
        // wanted here.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        while (std::chrono::steady_clock::now() < until) {
        }
    });
    order.push_back('a');
}

TEST_F(WatchTest, AFirstResultComesAfterTheAnswersGivenBeforeIt) {
    for (int round = 0; round < 20; ++round) {
        std::vector<char> order;
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        // Called before the watch is made, so its request is ahead in the worker's queue. The
        // coroutine then waits, and 'a' is added when it resumes.
        QCoro::Task<void> answered = answerAfterAMoment(*m_db, order);
        WatchHandle handle = m_db->watch([](Connection& c) { return countRows(c, QStringLiteral("items")); },
                                         [&](qint64) {
                                             order.push_back('w');
                                             loop.quit();
                                         },
                                         &m_receiver);
        loop.exec();
        // The coroutine refers to order, so it must end before the round does. If the watch's
        // result came first, this wait still lets 'a' be added, and the comparison shows the wrong
        // order.
        waitForTask(std::move(answered));
        ASSERT_EQ(order, (std::vector<char>{'a', 'w'})) << "round " << round;
    }
}

TEST_F(WatchTest, ResultsPostedBeforeStopAreDropped) {
    std::vector<qint64> results;
    WatchHandle handle = watchItemCount(results, &m_receiver);
    m_db->runSync([](Connection&) {}); // the first result is posted, not yet delivered
    handle.stop();
    // Gives the posted result its chance to arrive; the handler must not run, because the watch
    // has been stopped meanwhile.
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.empty());
}

TEST_F(WatchTest, FailingQueryReportsTheError) {
    QString error;
    WatchHandle handle =
        m_db->watch([](Connection& c) { return c.select(QStringLiteral("SELECT * FROM nowhere")); },
                    [](const std::vector<SqlRow>&) { ADD_FAILURE() << "no result expected"; }, &m_receiver,
                    [&error](std::exception_ptr failure) {
                        // An exception_ptr can be inspected only by rethrowing it. If the handler
                        // is never called, error stays empty and the check at the end fails.
                        try {
                            std::rethrow_exception(failure);
                        } catch (const DatabaseError& e) {
                            error = e.message();
                        }
                    });
    settle();
    EXPECT_TRUE(error.contains(QStringLiteral("no such table"))) << error.toStdString();
}

} // namespace
} // namespace brixo
