#pragma once

#include "core/logging/app_logger.h"
#include "data/repositories/watch_stream.h"
#include "network/commands/command.h"
#include "network/commands/command_gateway.h"
#include "network/remote/remote_reading.h"

#include <QMetaObject>
#include <QPointer>
#include <memory>

namespace brixo {

// What every remote repository holds: the connection's queries and the gateway its commands leave by.
struct RemoteContext {
    std::shared_ptr<RemoteQueries> queries;
    std::shared_ptr<CommandGateway> gateway;

    [[nodiscard]] QCoro::Task<CommandResult> send(Command command) const;
    // Strict: fails unless the server accepted it.
    [[nodiscard]] QCoro::Task<> sendStrict(Command command) const;
    [[nodiscard]] QCoro::Task<QueryRows> once(QString queryType, std::optional<Json> params = {}) const;
    // The first list of the live query, without a time limit.
    [[nodiscard]] QCoro::Task<QueryRows> first(QString queryType, std::optional<Json> params = {}) const;

    // A live read: each row list the server sends becomes a value read by `read`, delivered to the
    // listener while its receiver lives; a list that does not read, like an error of the query, goes to
    // its error handler. A query that cannot be sent fails the listener from the event loop.
    template <class R, class Read>
    [[nodiscard]] WatchStream<R> stream(QString queryType, std::optional<Json> params, Read read) const {
        return WatchStream<R>([queries = queries, queryType = std::move(queryType),
                               params = std::move(params),
                               read = std::move(read)](typename WatchStream<R>::ResultHandler onResult,
                                                       QObject* receiver, Database::ErrorHandler onError) {
            const QPointer<QObject> target(receiver);
            auto fail = [target, onError](std::exception_ptr error) {
                if (target && onError)
                    onError(std::move(error));
            };
            auto deliver = [target, onResult, read, fail](QueryRows rows) {
                if (!target)
                    return;
                std::optional<R> value;
                try {
                    value.emplace(read(rows));
                } catch (...) {
                    fail(std::current_exception());
                    return;
                }
                try {
                    onResult(std::move(*value));
                } catch (const std::exception& error) {
                    AppLogger::error(
                        QStringLiteral("Watch handler failed: %1").arg(QString::fromUtf8(error.what())),
                        QStringLiteral("brixo.sync"));
                }
            };
            try {
                return queries->watchQuery(queryType, params, std::move(deliver), fail);
            } catch (...) {
                QMetaObject::invokeMethod(
                    receiver, [fail, error = std::current_exception()] { fail(error); },
                    Qt::QueuedConnection);
                return WatchHandle();
            }
        });
    }

    // Each list read row by row.
    template <class T, class ReadRow>
    [[nodiscard]] WatchStream<std::vector<T>> rowStream(QString queryType, std::optional<Json> params,
                                                        ReadRow readRow) const {
        return stream<std::vector<T>>(std::move(queryType), std::move(params),
                                      [readRow = std::move(readRow)](const QueryRows& rows) {
                                          return remote::readRows(rows, readRow);
                                      });
    }
};

// The generic part of the remote repositories of one row record T: "getById:" and "watchAll:" of the
// entity type, and the plain create, update and delete commands, whose results come back as they are.
// Each member takes the place of the interface's operation of the same form, where it has one. The row
// reader is a plain function, so that a stream still listened to after its repository went reads on.
template <class T, class Interface> class BaseRemoteRepository : public Interface {
public:
    using RowReader = T (*)(const Json&);

    BaseRemoteRepository(RemoteContext context, QString entityType, RowReader fromJson = &T::fromJson)
        : m_remote(std::move(context))
        , m_entityType(std::move(entityType))
        , m_fromJson(fromJson) {}

    QCoro::Task<CommandResult> create(T entity) {
        return m_remote.send(Command::create(m_entityType, toJson(entity)));
    }
    QCoro::Task<CommandResult> update(T entity) {
        const Json data = toJson(entity);
        const Json id = data.value("id", Json());
        return m_remote.send(Command::update(
            m_entityType, id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString(), data));
    }
    QCoro::Task<CommandResult> deleteById(QString id) {
        return m_remote.send(Command::delete_(m_entityType, std::move(id)));
    }
    QCoro::Task<std::optional<T>> getById(QString id) {
        QCoro::Task<QueryRows> reading =
            m_remote.once(QStringLiteral("getById:") + m_entityType, remote::Params().put("id", id));
        const QueryRows rows = co_await std::move(reading);
        if (rows.empty())
            co_return std::nullopt;
        co_return m_fromJson(rows.front());
    }
    QCoro::Task<std::vector<T>> getAll() {
        QCoro::Task<QueryRows> reading = m_remote.once(QStringLiteral("watchAll:") + m_entityType);
        const QueryRows rows = co_await std::move(reading);
        co_return remote::readRows(rows, m_fromJson);
    }
    WatchStream<std::vector<T>> watchAll() {
        return m_remote.rowStream<T>(QStringLiteral("watchAll:") + m_entityType, std::nullopt, m_fromJson);
    }

protected:
    // The data of create and update: the record's JSON.
    [[nodiscard]] virtual Json toJson(const T& entity) const { return entity.toJson(); }

    RemoteContext m_remote;
    QString m_entityType;
    RowReader m_fromJson;
};

} // namespace brixo
