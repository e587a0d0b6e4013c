/*
 * Keeps custom actions in a nested hash, entity type first and action name second, and looks them
 * up without creating entries.
 */
#include "network/custom_commands/custom_action.h"

namespace brixo {

// Adding the same pair again replaces the earlier action.
void CustomActionTable::add(const QString& entityType, const QString& action, CustomAction run) {
    m_actions[entityType].insert(action, std::move(run));
}

bool CustomActionTable::hasEntityType(const QString& entityType) const {
    return m_actions.contains(entityType);
}

// The pointer aims into the table, so a later add can invalidate it.
const CustomAction* CustomActionTable::find(const QString& entityType, const QString& action) const {
    const auto actions = m_actions.constFind(entityType);
    if (actions == m_actions.cend())
        return nullptr;
    const auto found = actions->constFind(action);
    return found == actions->cend() ? nullptr : &*found;
}

} // namespace brixo
