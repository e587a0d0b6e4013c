/*
 * Settles a navigation once and passes on the outcome.
 */
#include "core/router/pending_navigation.h"

namespace brixo {

PendingNavigation::PendingNavigation(QString routeName, Settled onSettled)
    : m_routeName(std::move(routeName))
    , m_onSettled(std::move(onSettled)) {}

void PendingNavigation::settle(bool entered) {
    if (m_settled)
        return;
    m_settled = true;
    // Moved out, so the callback's captures are released after the call.
    if (auto settled = std::exchange(m_onSettled, {}))
        settled(entered);
}

} // namespace brixo
