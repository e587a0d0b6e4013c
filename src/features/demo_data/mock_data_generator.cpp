#include "features/demo_data/mock_data_generator.h"

#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "core/security/password_hasher.h"
#include "core/session/session_services.h"
#include "data/app_database/app_database.h"
#include "data/daos/dao_support.h"
#include "data/daos/data_wipe.h"
#include "features/demo_data/mock_photo_fetcher.h"
#include "features/demo_data/mock_photos.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <qcoro/qcorofuture.h>
#include <utility>
#include <vector>

namespace brixo {

namespace {

// The error travels as text: it is logged with the step it ended, then wrapped for the tools screen.
struct RunFailure {
    QString error;
    QString step;
};

QString describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& error) {
        return error.toString();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The run's one transaction writes a whole file's pages, several times SQLite's default page cache: spilled
// to the log before the commit, a page rewritten later in the run was written again. The connection keeps
// the larger cache only for the run.
class RunPageCache {
public:
    explicit RunPageCache(Connection& connection)
        : m_connection(connection)
        , m_previous(
              dao::integerValue(connection.select(QStringLiteral("PRAGMA cache_size")).front().value(0))) {
        connection.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(runCacheKiB));
    }
    RunPageCache(const RunPageCache&) = delete;
    RunPageCache& operator=(const RunPageCache&) = delete;
    ~RunPageCache() {
        try {
            m_connection.execute(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
        } catch (const std::exception& error) {
            AppLogger::warning(QStringLiteral("generateMockData: the page cache was not restored: ") +
                               QString::fromUtf8(error.what()));
        }
    }

private:
    static constexpr int runCacheKiB = 64 * 1024;
    Connection& m_connection;
    qint64 m_previous;
};

} // namespace

MockDataGenerator::MockDataGenerator(AppDatabase& database, SyncServerControl& server, DemoDataConfig config,
                                     QString avatarsFolder, DemoClock clock)
    : m_database(database)
    , m_server(server)
    , m_config(std::move(config))
    , m_avatarsFolder(std::move(avatarsFolder))
    , m_clock(std::move(clock)) {}

QCoro::Task<> MockDataGenerator::generateMockData() {
    // Clients of a running server would keep replicas and live views of the wiped data; stopped now and
    // started after the run, each meets the wipe's stale cursor and takes a fresh snapshot.
    const bool serverWasRunning = m_server.isRunning();
    std::exception_ptr failure;
    try {
        if (serverWasRunning)
            co_await m_server.stop();
        QCoro::Task<> running = run();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (serverWasRunning) {
        try {
            co_await m_server.start();
        } catch (const std::exception& error) {
            AppLogger::warning(QStringLiteral("generateMockData: the sync server did not start again: ") +
                               QString::fromUtf8(error.what()));
        }
    }
    if (failure) {
        const QString text = describe(failure);
        throw AppException::unknown(QVariant(text));
    }
}

QCoro::Task<> MockDataGenerator::run() {
    MockPhotos photos;
    if (m_config.downloadPhotos) {
        QCoro::Task<MockPhotos> downloading = fetchMockPhotos(m_config.endpoints);
        photos = co_await std::move(downloading);
    }
    QCoro::Task<StaffPasswords> hashing = prepareStaffPasswords();
    const StaffPasswords passwords = co_await std::move(hashing);
    QString step;
    const auto steps = [this, &photos, &passwords, &step](Connection& connection) {
        const RunPageCache cache(connection);
        runSteps(connection, photos, passwords, step);
    };
    std::exception_ptr failure;
    try {
        co_await m_database.database().run(steps);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogger::debug(QStringLiteral("generateMockData error: ") + describe(failure) +
                         QStringLiteral("\nin step ") + (step.isEmpty() ? QStringLiteral("(none)") : step));
        std::rethrow_exception(failure);
    }
}

QCoro::Task<StaffPasswords> MockDataGenerator::prepareStaffPasswords() {
    const QStringList existing = co_await m_database.database().run([](Connection& connection) {
        QStringList names;
        for (const User& user : UsersDao().getUsers(connection))
            names << user.name;
        return names;
    });
    const QStringList missing = missingStaffNames(existing);
    StaffPasswords passwords{m_config.staffPassword, {}};
    // Off the event loop and off the database worker, each on a pool thread of its own: a hash takes
    // 100,000 rounds, and five one after another held up the start of a first run by their sum.
    std::vector<std::pair<QString, QFuture<QString>>> hashing;
    for (const QString& name : missing)
        hashing.emplace_back(name, QtConcurrent::run([password = m_config.staffPassword] {
                                 return PasswordHasher::hash(password);
                             }));
    for (auto& [name, hashed] : hashing)
        passwords.storedByName.insert(name, co_await hashed);
    co_return passwords;
}

void MockDataGenerator::runSteps(Connection& connection, const MockPhotos& photos,
                                 const StaffPasswords& passwords, QString& step) const {
    connection.transaction([&] {
        DemoRandom random;
        step = QStringLiteral("deleteAll");
        deleteAll(connection, true);
        step = QStringLiteral("seedAppSettings");
        seedAppSettings(connection);
        step = QStringLiteral("seedPaymentMethods");
        QHash<QString, QString> paymentMethodIds = seedPaymentMethods(connection, m_clock());
        step = QStringLiteral("seedCurrenciesAndRates");
        CurrencySeed currencies = seedCurrenciesAndRates(connection, random, m_clock());
        step = QStringLiteral("seedSalesTax");
        const auto [taxId, taxRate] = seedSalesTax(connection, m_clock());

        MockSeed seed{.random = random,
                      .users = UsersDao().getUsers(connection),
                      .paymentMethodIds = std::move(paymentMethodIds),
                      .currencies = std::move(currencies),
                      .taxId = taxId,
                      .taxRate = taxRate};
        step = QStringLiteral("seedAreas");
        seedAreas(connection, seed, m_clock());
        step = QStringLiteral("seedMockUsers");
        seedMockUsers(connection, seed, passwords, photos, m_avatarsFolder, m_clock());
        if (seed.users.empty())
            throw StateError(QStringLiteral("No hay usuarios disponibles para el mock."));
        step = QStringLiteral("seedExpenseCategories");
        seedExpenseCategories(connection);
        step = QStringLiteral("seedSuppliers");
        seedSuppliers(connection, seed, m_clock());
        step = QStringLiteral("seedIngredients");
        seedIngredients(connection, seed, photos, m_clock());
        step = QStringLiteral("seedProductCategories");
        seedProductCategories(connection, seed, m_clock());
        step = QStringLiteral("seedProducts");
        seedProducts(connection, seed, photos, m_clock());
        step = QStringLiteral("seedCustomers");
        seedCustomers(connection, seed, m_clock());
        step = QStringLiteral("seedFixedExpenses");
        seedFixedExpenses(connection, seed, m_clock());
        // The trading history: the simulated business days, then the returns of recent sales.
        if (m_history) {
            step = QStringLiteral("history");
            m_history(connection, seed, m_clock);
        }
    });
}

} // namespace brixo
