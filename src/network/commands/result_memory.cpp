#include "network/commands/result_memory.h"

namespace brixo {

std::optional<CommandResult> ResultMemory::find(const QString& commandId) {
    const auto found = m_byId.constFind(commandId);
    if (found == m_byId.cend())
        return std::nullopt;
    m_order.splice(m_order.end(), m_order, *found);
    return *found.value();
}

void ResultMemory::remember(const CommandResult& result) {
    if (const auto found = m_byId.constFind(result.commandId()); found != m_byId.cend()) {
        m_order.erase(*found);
        m_byId.remove(result.commandId());
    }
    if (size() >= m_capacity) {
        m_byId.remove(m_order.front().commandId());
        m_order.pop_front();
    }
    m_order.push_back(result);
    m_byId.insert(result.commandId(), std::prev(m_order.end()));
}

} // namespace brixo
