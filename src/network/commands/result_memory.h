#pragma once

#include "network/commands/command_result.h"

#include <QHash>
#include <QString>
#include <list>
#include <optional>

namespace brixo {

// The results of the last successful commands by command id, the least recently used dropped first.
class ResultMemory {
public:
    explicit ResultMemory(int capacity)
        : m_capacity(capacity) {}

    // A hit becomes the most recently used entry.
    [[nodiscard]] std::optional<CommandResult> find(const QString& commandId);
    void remember(const CommandResult& result);
    [[nodiscard]] int size() const { return int(m_order.size()); }

private:
    using Entries = std::list<CommandResult>;

    int m_capacity;
    Entries m_order;
    QHash<QString, Entries::iterator> m_byId;
};

} // namespace brixo
