/*
 * Holds back a close attempt until it is known whether the changes may be dropped. requestClose
 * stores the value and schedules resolve, which either leaves at once or emits askDiscard and
 * waits for answerDiscard; attach must have armed the guard first. Both later steps check the
 * state and the attached flag again, because the dialog may have gone in between.
 */
#include "core/components/unsaved_changes_guard.h"

#include "core/components/dirty_tracker.h"

#include <QTimer>

namespace brixo {

UnsavedChangesGuard::UnsavedChangesGuard(QObject* parent)
    : QObject(parent) {}

void UnsavedChangesGuard::setIsDirty(std::function<bool()> isDirty) {
    m_isDirty = std::move(isDirty);
}

void UnsavedChangesGuard::setTracker(DirtyTracker* tracker) {
    if (tracker == m_tracker)
        return;
    m_tracker = tracker;
    emit trackerChanged();
}

void UnsavedChangesGuard::attach(bool insideRoute) {
    m_attached = insideRoute;
    // A dialog opened again after it closed (or was closed while asking) starts guarding afresh.
    if (insideRoute)
        setState(State::armed);
}

void UnsavedChangesGuard::detach() {
    m_attached = false;
}

bool UnsavedChangesGuard::requestClose(const QVariant& value) {
    switch (m_state) {
    case State::notArmed:
    case State::leaving:
        return false;
    // A second attempt during the first is swallowed, and the first value stays pending.
    case State::prompting:
        return true;
    case State::armed:
        break;
    }
    m_pending = value;
    setState(State::prompting);
    // Resolved after the current frame, as the close may come from inside a pointer or key handler.
    QTimer::singleShot(0, this, &UnsavedChangesGuard::resolve);
    return true;
}

void UnsavedChangesGuard::resolve() {
    if (!m_attached || m_state != State::prompting)
        return;
    // A set function wins over the tracker; with neither, the dialog counts as clean.
    const bool dirty = m_isDirty ? m_isDirty() : (m_tracker && m_tracker->isDirty());
    if (dirty)
        emit askDiscard();
    else
        leave();
}

void UnsavedChangesGuard::answerDiscard(bool discard) {
    if (!m_attached || m_state != State::prompting)
        return;
    if (discard)
        leave();
    else
        setState(State::armed);
}

void UnsavedChangesGuard::leave() {
    // Set before closeRoute goes out, so a requestClose made from its handler returns false and
    // lets the route close.
    setState(State::leaving);
    emit closeRoute(std::exchange(m_pending, QVariant()));
}

void UnsavedChangesGuard::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

} // namespace brixo
