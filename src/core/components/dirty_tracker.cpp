/*
 * Tells whether a form or a set of text controllers differs from its last snapshot. Values are
 * compared on demand, so an edit that is typed and then undone counts as clean again, while an
 * explicit mark holds until reset. The changed signal only says that the answer may have moved.
 */
#include "core/components/dirty_tracker.h"

#include "core/forms/form_group.h"

#include <QMetaProperty>
#include <algorithm>

namespace brixo {

DirtyTracker::DirtyTracker(QObject* parent)
    : QObject(parent) {}

DirtyTracker* DirtyTracker::forForm(FormGroup* form) {
    if (!form)
        return nullptr;
    // The tracker is a direct child of its form, so repeated calls share one tracker and it is
    // destroyed with the form.
    if (auto* existing = form->findChild<DirtyTracker*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* tracker = new DirtyTracker(form);
    tracker->bindForm(form);
    return tracker;
}

void DirtyTracker::bindForm(FormGroup* form) {
    m_form = form;
    m_snapshot = form->rawValue();
    connect(form, &FormGroup::valueChanged, this, &DirtyTracker::changed);
}

void DirtyTracker::watch(const QList<QObject*>& controllers) {
    for (auto* controller : controllers) {
        if (!controller)
            continue;
        // A controller already watched keeps its first snapshot and is not connected twice.
        const bool known = std::any_of(m_watched.begin(), m_watched.end(),
                                       [controller](const auto& entry) { return entry.first == controller; });
        if (known)
            continue;
        m_watched.append({controller, textOf(controller)});
        const auto* meta = controller->metaObject();
        const auto property = meta->property(meta->indexOfProperty("text"));
        // The controller's type is known only at run time, so its notify signal is looked up by
        // property and forwarded to changed().
        if (property.hasNotifySignal())
            connect(controller, property.notifySignal(), this,
                    metaObject()->method(metaObject()->indexOfSignal("changed()")));
    }
}

bool DirtyTracker::mark() {
    m_marked = true;
    emit changed();
    return true;
}

// Snapshots are retaken before the signal, so a handler that asks isDirty sees the new state.
void DirtyTracker::reset() {
    m_marked = false;
    if (m_form)
        m_snapshot = m_form->rawValue();
    for (auto& [controller, text] : m_watched)
        if (controller)
            text = textOf(controller);
    emit changed();
}

bool DirtyTracker::isDirty() const {
    if (m_marked)
        return true;
    if (m_form && m_form->rawValue() != m_snapshot)
        return true;
    return std::any_of(m_watched.begin(), m_watched.end(),
                       [](const auto& entry) { return entry.first && textOf(entry.first) != entry.second; });
}

QString DirtyTracker::textOf(const QObject* controller) {
    return controller->property("text").toString();
}

} // namespace brixo
