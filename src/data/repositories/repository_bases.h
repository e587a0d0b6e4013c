#pragma once

#include "data/repositories/watch_stream.h"
#include "network/commands/command_result.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The generic operations shared by the repositories, T being the entity's row record (or view model).
// Every repository has a local implementation over the PC's own database and a remote one that reads by
// live queries and writes by commands; callers never know which one they hold.

template <class T> class ReadOnlyRepository {
public:
    virtual ~ReadOnlyRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::vector<T>> getAll() = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<T>> getById(QString id) = 0;
};

template <class T> class WatchableRepository {
public:
    virtual ~WatchableRepository() = default;
    [[nodiscard]] virtual WatchStream<std::vector<T>> watchAll() = 0;
};

// A write answers with a CommandResult. A local repository answers with success only (its failures are
// thrown); a remote one with the server's result, which may be a failure with its message. `create` stores
// the id the caller gave the record.
template <class T> class WriteRepository {
public:
    virtual ~WriteRepository() = default;
    [[nodiscard]] virtual QCoro::Task<CommandResult> create(T entity) = 0;
    [[nodiscard]] virtual QCoro::Task<CommandResult> update(T entity) = 0;
    [[nodiscard]] virtual QCoro::Task<CommandResult> deleteById(QString id) = 0;
};

} // namespace brixo
