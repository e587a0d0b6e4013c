// One command as a client sends it, run on a server's database for an administrator: the checks made before
// it runs, then the readers of its data in every writer and custom action, inside the command's transaction.
// The database lives for the whole run, so later inputs meet the rows that earlier ones wrote. A refused or
// failed command is an answer; only a crash, a sanitizer report or a refused command that wrote is a finding.
#include "data/app_database/app_database.h"
#include "data/records/json_reader.h"
#include "network/commands/acting_user.h"
#include "network/commands/mutation_service.h"
#include "network/custom_commands/custom_command_executor.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <variant>

namespace {

using namespace brixo;

struct Server {
    QTemporaryDir directory{QStringLiteral("/dev/shm/brixo-fuzz-XXXXXX")};
    AppDatabase database{directory.path()};
    MutationService service{database};
    FixedActingUser administrator{ActingUser{QStringLiteral("a"), QStringLiteral("admin"), UserRole::admin}};

    Server() {
        installServerExecutors(service.operations(), database);
        database.database().runSync([](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO users (id, name, password, role) VALUES "
                                     "('a', 'admin', 'x', 'admin'), ('c', 'cashier', 'x', 'cashier')"));
            c.execute(
                QStringLiteral("INSERT INTO products (id, name, code, stock) VALUES ('p1', 'p', 'p1', 5)"));
        });
    }

    [[nodiscard]] qint64 journalRows() {
        return database.database().runSync([](Connection& c) {
            return std::get<qint64>(
                c.select(QStringLiteral("SELECT COUNT(*) FROM sync_logs")).front().value(0));
        });
    }
};

Server* server = nullptr;

// waitFor needs a default-constructible result.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static int argc = 1;
    static char name[] = "command_data_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    server = new Server;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> json = tryReadJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    std::optional<Command> command;
    try {
        command = Command::fromJson(*json);
    } catch (const std::exception&) {
        return 0;
    }
    const qint64 before = server->journalRows();
    const CommandResult result =
        *QCoro::waitFor(optionalResult(server->service.execute(std::move(*command), server->administrator)));
    if (!result.success() && server->journalRows() != before)
        std::abort();
    return 0;
}
