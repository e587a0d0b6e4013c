/*
 * Runs commands to completion for the CRUD tests and records what they commit. The constructor
 * installs the executors and a listener that fills changes; execute empties that list first, so it
 * describes the latest command only.
 */
#include "crud_test_service.h"

#include "network/custom_commands/crud_executors.h"

#include <QCoroTask>

namespace brixo::test {

namespace {

// waitFor needs a default-constructible result.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

} // namespace

CrudTestService::CrudTestService() {
    installCrudExecutors(service.operations(), db.app());
    // The listener captures this, so the object must stay at its address while the service can
    // call it.
    service.setOnCommitted(
        [this](const std::vector<CommittedChange>& committed, const std::optional<QString>&) {
            changes.insert(changes.end(), committed.begin(), committed.end());
        });
}

CommandResult CrudTestService::execute(Command command) {
    changes.clear();
    return *QCoro::waitFor(optionalResult(service.execute(std::move(command), users)));
}

// Turns one value of any storage type into text: NULL becomes "NULL" and bytes become hexadecimal
// digits. The last line relies on text being the only type left.
QString CrudTestService::text(const QString& sql, const std::vector<SqlValue>& args) {
    const SqlValue value = db.scalar(sql, args);
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("NULL");
    if (const auto* whole = std::get_if<qint64>(&value))
        return QString::number(*whole);
    if (const auto* real = std::get_if<double>(&value))
        return QString::number(*real);
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return QString::fromLatin1(bytes->toHex());
    return std::get<QString>(value);
}

QStringList CrudTestService::changeNames() const {
    QStringList names;
    for (const CommittedChange& change : changes)
        names.append(toName(change.operation.type()) + u' ' + change.operation.entityType() + u' ' +
                     change.operation.entityId());
    return names;
}

} // namespace brixo::test
