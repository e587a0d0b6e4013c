/*
 * Keeps one flag per key, where a missing key means no choice yet and differs from false.
 */
#include "features/shell/sub_navigation_state.h"

namespace brixo {

QVariant SubNavigationState::collapsed(const QString& key) const {
    const auto found = m_collapsed.constFind(key);
    return found == m_collapsed.cend() ? QVariant() : QVariant(*found);
}

void SubNavigationState::setCollapsed(const QString& key, bool collapsed) {
    const auto found = m_collapsed.constFind(key);
    // A first choice of false is still stored and announced, since collapsed() then changes from
    // null to false.
    if (found != m_collapsed.cend() && *found == collapsed)
        return;
    m_collapsed.insert(key, collapsed);
    emit changed(key);
}

} // namespace brixo
