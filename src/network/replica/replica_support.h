#pragma once

#include "network/commands/operation_data.h"

#include <QDateTime>

namespace brixo::replica {

// The server's times of a row that keeps them, read the rule's way (a strict or a sync date); the apply
// time when they are not sent. A present null "updatedAt" stays null, as the server has it.
template <class Companion>
void setServerTimes(Companion& row, const OperationData& fields,
                    std::optional<QDateTime> (OperationData::*read)(std::string_view) const) {
    const QDateTime now = QDateTime::currentDateTime();
    row.createdAt = (fields.*read)("createdAt").value_or(now);
    row.updatedAt = fields.containsKey("updatedAt") ? (fields.*read)("updatedAt") : std::optional(now);
}

} // namespace brixo::replica
