/*
 * Answers repository calls by sending named queries and commands through a RemoteContext and
 * parsing the JSON that comes back. Writes go out with sendStrict, while login and the password
 * check use send and turn failures into a plain negative answer. A live list of users needs
 * further reads before it can be delivered, so the listener, one draining coroutine and the stop
 * handler share a queue that keeps the lists in order. Settings combine two live sources, the
 * server's map and the local table, and each write goes to one of the two, chosen by its key.
 */
#include "network/remote/remote_admin_repositories.h"

#include "core/services/task_spawner.h"
#include "data/records/server_rows.h"

#include <QUuid>
#include <deque>
#include <nlohmann/json.hpp>

namespace brixo {

namespace remote {

QMap<QString, QString> readSettings(const QueryRows& rows) {
    QMap<QString, QString> settings;
    for (const Json& row : rows) {
        const QString key = text(row, "key");
        // One row without a key fails the whole read, so no value ends up under the empty key.
        if (key.isEmpty())
            throw RecordReadError(QStringLiteral("Setting row without key"));
        // Rows (locale, en) and then (locale, de) leave the single entry locale = de.
        settings.insert(key, text(row, "value"));
    }
    return settings;
}

} // namespace remote

using namespace remote;

namespace {

// Takes its parameters by value, because the coroutine suspends at the read and the copies in its
// frame stay valid after the caller's arguments are gone. Each row is parsed as a full Permission,
// of which just the module is kept, in row order and with duplicates.
QCoro::Task<std::vector<BrixoModules>> modulesOf(RemoteContext remote, QString userId) {
    QCoro::Task<QueryRows> reading =
        remote.first(QStringLiteral("getModulesForUser:user"), Params().put("userId", userId));
    const QueryRows rows = co_await std::move(reading);
    std::vector<BrixoModules> modules;
    for (const Json& row : rows)
        modules.push_back(Permission::fromJson(row).module);
    co_return modules;
}

// One user after the other, as the server is asked for each user's modules in turn.
QCoro::Task<std::vector<UserWithModules>> withModules(RemoteContext remote, std::vector<User> users) {
    std::vector<UserWithModules> result;
    result.reserve(users.size());
    // An exception from one user's read leaves the loop and fails the whole listing; users already
    // completed are dropped with it.
    for (User& user : users) {
        QCoro::Task<std::vector<BrixoModules>> reading = modulesOf(remote, user.id);
        std::vector<BrixoModules> modules = co_await std::move(reading);
        // The user is moved only now, after its id has served for the module read.
        result.push_back(UserWithModules{std::move(user), std::move(modules)});
    }
    co_return result;
}

Json moduleNames(const std::vector<BrixoModules>& modules) {
    // Starting from an explicit array makes an empty list go out as [] and not as JSON null.
    Json names = Json::array();
    for (BrixoModules module : modules)
        names.push_back(toName(module).toStdString());
    return names;
}

// The user lists of one live read, handled one at a time in arrival order.
struct UserListQueue {
    // The listener appends at the back and the drain takes from the front, which keeps the order
    // of arrival.
    std::deque<std::vector<User>> pending;
    // True while a drain is at work, also while it is suspended in a read; the listener then just
    // appends.
    bool busy = false;
    // Set by the stop handler and not reset. The drain tests it before it takes a list and again
    // after the reads.
    bool stopped = false;
};

using UsersHandler = WatchStream<std::vector<UserWithModules>>::ResultHandler;

// Delivers queued lists until none is left. It holds the queue by shared pointer, so the queue
// outlives a watch that is stopped in the middle of a read. Example: list A starts the drain, B
// arrives while A's modules are being read and is only appended; once A is delivered the loop
// takes B, so the receiver sees A and then B.
QCoro::Task<> drainUserLists(std::shared_ptr<UserListQueue> queue, RemoteContext remote,
                             UsersHandler onResult, Database::ErrorHandler onError,
                             QPointer<QObject> receiver) {
    // A QCoro task runs at once up to its first suspension, so this is already set when control
    // returns to the listener, and the next list finds it true.
    queue->busy = true;
    while (!queue->pending.empty() && !queue->stopped) {
        // Taken out of the queue before the read suspends, so the listener can append to the deque
        // meanwhile without touching the list in work.
        std::vector<User> users = std::move(queue->pending.front());
        queue->pending.pop_front();
        std::optional<std::vector<UserWithModules>> listed;
        // The exception is kept for later, so that the test for a stopped watch comes before any
        // reporting, for failures as well as for results.
        std::exception_ptr failure;
        try {
            QCoro::Task<std::vector<UserWithModules>> reading = withModules(remote, std::move(users));
            listed = co_await std::move(reading);
        } catch (...) {
            failure = std::current_exception();
        }
        // Much can happen during the reads: the watch may have been stopped, or the receiver
        // destroyed, which turns the QPointer null. In both cases the result is dropped together
        // with the lists still waiting.
        if (queue->stopped || !receiver)
            break;
        // A failure does not end the drain; the next list is tried as usual. Without an error
        // handler the failure falls through to the second test, where listed is empty, and nothing
        // is called.
        if (failure && onError)
            onError(failure);
        else if (listed)
            onResult(std::move(*listed));
    }
    // There is no suspension between the last test of the loop and this line, so a list arriving
    // on the same thread either is seen by the loop or finds busy cleared and starts a new drain.
    queue->busy = false;
}

} // namespace

// --- Users ---

RemoteUsersRepository::RemoteUsersRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("user"), &readServerUser) {}

// Common path of the user writes that return no value. The id and data are taken by value and live
// in this coroutine's frame, which lets changePassword and its siblings return the task directly
// without being coroutines themselves. The action is a bare pointer, but it is converted before
// the first suspension.
QCoro::Task<> RemoteUsersRepository::userCommand(const char* action, QString userId, Json data) {
    QCoro::Task<> sending = m_remote.sendStrict(
        Command::custom(QString::fromUtf8(action), m_entityType, std::move(userId), std::move(data)));
    co_await std::move(sending);
}

// Any refusal, time-out or lost connection is no user; the server refuses it from clients anyway.
QCoro::Task<std::optional<User>> RemoteUsersRepository::login(QString name, QString password) {
    try {
        QCoro::Task<CommandResult> sending =
            m_remote.send(Command::custom(QStringLiteral("login"), m_entityType, std::nullopt,
                                          Params().put("name", name).put("password", password).json()));
        const CommandResult result = co_await std::move(sending);
        // A success without an object as its data counts as no user too, so the reader below is
        // only given a JSON object.
        if (!result.success() || !result.resultData() || !result.resultData()->is_object())
            co_return std::nullopt;
        co_return readServerUser(*result.resultData());
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// False covers both a command that did not succeed and a standard exception while sending, so it
// does not prove that the password is wrong.
QCoro::Task<bool> RemoteUsersRepository::verifyPassword(QString userId, QString password) {
    try {
        QCoro::Task<CommandResult> sending =
            m_remote.send(Command::custom(QStringLiteral("verifyPassword"), m_entityType, std::move(userId),
                                          Params().put("password", password).json()));
        const CommandResult result = co_await std::move(sending);
        co_return result.success();
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> RemoteUsersRepository::changePassword(QString userId, QString newPassword) {
    return userCommand("changePassword", std::move(userId), Params().put("password", newPassword).json());
}

QCoro::Task<bool> RemoteUsersRepository::hasAdmin() {
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("hasAdmin:user"));
    const QueryRows rows = co_await std::move(reading);
    // An empty answer or a row without "result" means no admin, because the default is JSON null
    // and null does not equal true. The comparison is strict about the type: the number 1 is not
    // true either.
    co_return !rows.empty() && rows.front().value("result", Json()) == true;
}

// Makes two steps in sequence, and an id without a user ends after the first, before any modules
// are asked for. The id is copied into the first read because the second needs it again.
QCoro::Task<std::optional<UserWithModules>> RemoteUsersRepository::getUserWithModules(QString userId) {
    QCoro::Task<std::optional<User>> reading = getById(userId);
    std::optional<User> user = co_await std::move(reading);
    if (!user)
        co_return std::nullopt;
    QCoro::Task<std::vector<BrixoModules>> readingModules = modulesOf(m_remote, userId);
    std::vector<BrixoModules> modules = co_await std::move(readingModules);
    co_return UserWithModules{std::move(*user), std::move(modules)};
}

QCoro::Task<std::vector<UserWithModules>> RemoteUsersRepository::getUsersWithModules() {
    QCoro::Task<std::vector<User>> reading = getAll();
    std::vector<User> users = co_await std::move(reading);
    // This adds one module read per user, so a list of 12 users costs 12 further round trips.
    QCoro::Task<std::vector<UserWithModules>> listing = withModules(m_remote, std::move(users));
    co_return co_await std::move(listing);
}

// Builds on watchAll: each user list it delivers is queued and completed with modules before
// onResult sees it. Modules are read only when such a list arrives.
WatchStream<std::vector<UserWithModules>> RemoteUsersRepository::watchUsersWithModules() {
    const WatchStream<std::vector<User>> users = watchAll();
    return WatchStream<std::vector<UserWithModules>>(
        [users, remote = m_remote](UsersHandler onResult, QObject* receiver, Database::ErrorHandler onError) {
            // Made anew on each call of this lambda, so one listener's stop or backlog does not
            // affect another's.
            auto queue = std::make_shared<UserListQueue>();
            const QPointer<QObject> target(receiver);
            auto listening = std::make_shared<WatchHandle>(users.listen(
                [queue, remote, onResult, onError, target](std::vector<User> list) {
                    queue->pending.push_back(std::move(list));
                    // A running drain picks up the new entry by itself. A second one would work on
                    // two lists at once, and the later list could be delivered before the earlier.
                    if (!queue->busy)
                        spawn(drainUserLists(queue, remote, onResult, onError, target));
                },
                receiver, onError));
            // The handler captures the inner handle and so keeps it alive. The flag is set as well
            // as stopping the inner watch, because a drain suspended in a read would otherwise
            // still deliver when it resumes.
            return WatchHandle::onStop([queue, listening] {
                queue->stopped = true;
                listening->stop();
            });
        });
}

// Asks the same query as modulesOf, but returns the whole Permission records.
QCoro::Task<std::vector<Permission>> RemoteUsersRepository::getModulesForUser(QString userId) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getModulesForUser:user"), Params().put("userId", userId));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &Permission::fromJson);
}

QCoro::Task<std::vector<Area>> RemoteUsersRepository::getAreasForUser(QString userId) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getAreasForUser:user"), Params().put("userId", userId));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &Area::fromJson);
}

QCoro::Task<> RemoteUsersRepository::replaceModules(QString userId, std::vector<BrixoModules> modules) {
    return userCommand("replaceModules", std::move(userId),
                       Params().put("modules", moduleNames(modules)).json());
}

QCoro::Task<> RemoteUsersRepository::replaceUserAreas(QString userId, std::vector<QString> areaIds) {
    return userCommand("replaceUserAreas", std::move(userId),
                       Params().put("areaIds", QStringList(areaIds.begin(), areaIds.end())).json());
}

QCoro::Task<> RemoteUsersRepository::updateAvatarPath(QString userId, std::optional<QString> path) {
    return userCommand("updateAvatarPath", std::move(userId), Params().put("avatarPath", path).json());
}

// The links are named as the replica names them, user id and area id.
QCoro::Task<std::vector<UserArea>> RemoteUsersRepository::getAllUserAreas() {
    QCoro::Task<std::vector<User>> reading = getAll();
    const std::vector<User> users = co_await std::move(reading);
    std::vector<UserArea> links;
    for (const User& user : users) {
        QCoro::Task<std::vector<Area>> readingAreas = getAreasForUser(user.id);
        const std::vector<Area> areas = co_await std::move(readingAreas);
        // User u1 with areas a1 and a2 gives the links u1:a1 and u1:a2; a user without areas adds
        // none.
        for (const Area& area : areas)
            links.push_back(UserArea{user.id + u':' + area.id, user.id, area.id});
    }
    co_return links;
}

// Whether save.id is set decides between create and update. The user's row with its modules goes
// first and the areas follow in a command of their own, which refers to the user by id; if the
// first command throws, the second is not sent.
QCoro::Task<QString> RemoteUsersRepository::saveUser(std::optional<UserActor>, UserSave save) {
    const bool creating = !save.id;
    // A new id is made here and not taken from the server's answer, so it is at hand for the area
    // command and for the return value.
    const QString id = save.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    Json data;
    if (creating) {
        data =
            User{id,          save.name, save.password, save.role, std::nullopt, QDateTime::currentDateTime(),
                 std::nullopt}
                .toJson();
    } else {
        // Onto the stored row: the password and avatar stay.
        data = Params().put("id", id).put("name", save.name).put("role", toName(save.role)).json();
    }
    // Set after the two branches, so that create and update both carry the modules.
    data["modules"] = moduleNames(save.modules);
    QCoro::Task<> saving = m_remote.sendStrict(creating ? Command::create(m_entityType, data)
                                                        : Command::update(m_entityType, id, data));
    co_await std::move(saving);
    // A new user without areas needs no second command. On an update even an empty list is sent,
    // as otherwise taking away a user's last area would not reach the server.
    if (!creating || !save.areaIds.empty()) {
        QCoro::Task<> linking = replaceUserAreas(id, save.areaIds);
        co_await std::move(linking);
    }
    co_return id;
}

QCoro::Task<> RemoteUsersRepository::deleteUser(std::optional<UserActor>, QString userId) {
    QCoro::Task<> deleting = m_remote.sendStrict(Command::delete_(m_entityType, std::move(userId)));
    co_await std::move(deleting);
}

QCoro::Task<> RemoteUsersRepository::setPassword(std::optional<UserActor>, QString userId, QString password) {
    // Sends the same command as changePassword; the acting user is not used.
    return changePassword(std::move(userId), std::move(password));
}

// --- Settings ---

RemoteAppSettingRepository::RemoteAppSettingRepository(RemoteContext context,
                                                       std::shared_ptr<AppSettingRepository> local)
    : m_remote(std::move(context))
    , m_local(std::move(local)) {}

// Routes set and remove and selects the local values merged in watchAll, so a change to the list
// affects all three together. The comparison is case-sensitive: "locale" matches, "Locale" belongs
// to the server.
bool RemoteAppSettingRepository::isDeviceLocal(const QString& key) {
    static const QStringList keys{QStringLiteral("themeMode"), QStringLiteral("locale"),
                                  QStringLiteral("autoUpdateEnabled"), QStringLiteral("ticketConfig")};
    return keys.contains(key);
}

WatchStream<QMap<QString, QString>> RemoteAppSettingRepository::watchAll() {
    using Settings = QMap<QString, QString>;
    const WatchStream<Settings> server =
        m_remote.stream<Settings>(QStringLiteral("getAllSettings:appSetting"), std::nullopt, &readSettings);
    const WatchStream<Settings> local = m_local->watchAll();
    return WatchStream<Settings>([server, local](WatchStream<Settings>::ResultHandler onResult,
                                                 QObject* receiver, Database::ErrorHandler onError) {
        // Optionals tell a source that has not delivered yet from one that delivered an empty map,
        // which counts as arrived.
        struct Latest {
            std::optional<Settings> server;
            std::optional<Settings> local;
        };
        auto latest = std::make_shared<Latest>();
        // Nothing is emitted until both sources have delivered once; from then on each new map
        // from either side emits again with the other's latest. Both callbacks hold a copy of this
        // lambda, and the copies share one Latest through the pointer.
        auto emitMerged = [latest, onResult] {
            if (!latest->server || !latest->local)
                return;
            // Merges into a copy, so that local values do not stick in the stored server map after
            // they are removed locally. Server {a: 1, locale: en} and local {b: 2, locale: de}
            // give {a: 1, locale: de}: b is not device-local and is left out. A device-local key
            // absent from the local map keeps the server's value, if there is one.
            Settings merged = *latest->server;
            for (auto it = latest->local->cbegin(); it != latest->local->cend(); ++it)
                if (isDeviceLocal(it.key()))
                    merged.insert(it.key(), it.value());
            onResult(std::move(merged));
        };
        // Errors of both sources go to the same onError and leave the stored maps as they are.
        auto fromServer = std::make_shared<WatchHandle>(server.listen(
            [latest, emitMerged](Settings values) {
                latest->server = std::move(values);
                emitMerged();
            },
            receiver, onError));
        auto fromLocal = std::make_shared<WatchHandle>(local.listen(
            [latest, emitMerged](Settings values) {
                latest->local = std::move(values);
                emitMerged();
            },
            receiver, onError));
        // Both watches must end together, as the remaining one would go on emitting merges with
        // the other's last map.
        return WatchHandle::onStop([fromServer, fromLocal] {
            fromServer->stop();
            fromLocal->stop();
        });
    });
}

QCoro::Task<> RemoteAppSettingRepository::set(QString key, QString value) {
    // Device-local keys return early and are not sent to the server.
    if (isDeviceLocal(key)) {
        QCoro::Task<> storing = m_local->set(std::move(key), std::move(value));
        co_await std::move(storing);
        co_return;
    }
    QCoro::Task<> sending = m_remote.sendStrict(
        Command::custom(QStringLiteral("setSetting"), QStringLiteral("appSetting"), std::nullopt,
                        Params().put("key", key).put("value", value).json()));
    co_await std::move(sending);
}

QCoro::Task<> RemoteAppSettingRepository::remove(QString key) {
    if (isDeviceLocal(key)) {
        QCoro::Task<> removing = m_local->remove(std::move(key));
        co_await std::move(removing);
        co_return;
    }
    // The key is the entity id of this command, whereas set sends it inside the data and gives no
    // entity id.
    QCoro::Task<> sending =
        m_remote.sendStrict(Command::delete_(QStringLiteral("appSetting"), std::move(key)));
    co_await std::move(sending);
}

// --- Audit log and exchange rates ---

RemoteAuditLogRepository::RemoteAuditLogRepository(RemoteContext context)
    : m_remote(std::move(context)) {}

QCoro::Task<std::vector<AuditLog>> RemoteAuditLogRepository::getAll() {
    // Sends no filter and no limit, unlike watchAllLogs, and gives one finished list although the
    // query is named as a watch.
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("watchAll:auditLog"));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &AuditLog::fromJson);
}

// The list always asks for at most 100 entries.
WatchStream<std::vector<AuditLog>> RemoteAuditLogRepository::watchAllLogs(AuditLogFilters filters) {
    // The criteria travel as query parameters; no row is filtered out on this side.
    return m_remote.rowStream<AuditLog>(QStringLiteral("watchAllLogs:auditLog"),
                                        Params()
                                            .range(filters.startDate, filters.endDate)
                                            .filter("action", filters.action)
                                            .filter("userId", filters.userId)
                                            .put("searchQuery", filters.searchQuery)
                                            .put("limit", Json(100)),
                                        &AuditLog::fromJson);
}

RemoteExchangeRateRepository::RemoteExchangeRateRepository(RemoteContext context)
    : m_remote(std::move(context)) {}

QCoro::Task<std::vector<ExchangeRate>> RemoteExchangeRateRepository::getAll() {
    // A single read as in the audit log's getAll, without parameters.
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("watchAll:exchangeRate"));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &ExchangeRate::fromJson);
}

} // namespace brixo
