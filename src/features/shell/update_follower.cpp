/*
 * Keeps one connection to the current notifier and calls the subclass's follow() after its state
 * changes and after a switch of notifier.
 */
#include "features/shell/update_follower.h"

#include "core/update/update_notifier.h"

namespace brixo {

UpdateNotifier* UpdateFollower::updates() const {
    return m_updates;
}

void UpdateFollower::setUpdates(UpdateNotifier* updates) {
    if (m_updates == updates)
        return;
    // Otherwise a replaced notifier would go on calling follow().
    disconnect(m_connection);
    m_updates = updates;
    if (m_updates)
        m_connection = connect(m_updates, &UpdateNotifier::stateChanged, this, [this] { follow(); });
    emit updatesChanged();
    follow();
}

} // namespace brixo
