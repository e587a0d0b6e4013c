/*
 * Keeps the line groups of a form in order and passes their signals on as its own. appendGroup()
 * builds, stores and connects a line before announcing it, while removeAt() and clear() cut its
 * connections before its delayed deletion. Validity and raw values are worked out from the lines
 * on each call, so no copy has to be kept in step.
 */
#include "core/forms/form_array.h"

#include "core/forms/form_group.h"

#include <algorithm>

namespace brixo {

FormArray::FormArray(QObject* parent)
    : QObject(parent) {}

FormGroup* FormArray::appendGroup(const std::function<void(FormGroup&)>& build) {
    auto* group = new FormGroup(this);
    // Runs before the connections below, so signals sent while the controls are being added do not
    // reach the array.
    if (build)
        build(*group);
    m_groups.append(group);
    connect(group, &FormGroup::valueChanged, this, &FormArray::valueChanged);
    connect(group, &FormGroup::statusChanged, this, &FormArray::statusChanged);
    emit countChanged();
    emit statusChanged();
    emit valueChanged();
    return group;
}

void FormArray::removeAt(int index) {
    if (index < 0 || index >= count())
        return;
    FormGroup* group = m_groups.takeAt(index);
    // deleteLater() leaves the group alive until the event loop gets to it, so without this a
    // removed line could still report changes.
    group->disconnect(this);
    group->deleteLater();
    emit countChanged();
    emit statusChanged();
    emit valueChanged();
}

void FormArray::clear() {
    if (m_groups.isEmpty())
        return;
    for (FormGroup* group : std::as_const(m_groups)) {
        group->disconnect(this);
        group->deleteLater();
    }
    m_groups.clear();
    emit countChanged();
    emit statusChanged();
    emit valueChanged();
}

FormGroup* FormArray::at(int index) const {
    return index >= 0 && index < count() ? m_groups.at(index) : nullptr;
}

QVariantList FormArray::rawValue() const {
    QVariantList value;
    for (const FormGroup* group : m_groups)
        value.append(group->rawValue());
    return value;
}

bool FormArray::valid() const {
    // An array without lines is valid.
    return std::all_of(m_groups.begin(), m_groups.end(),
                       [](const FormGroup* group) { return group->valid(); });
}

void FormArray::markAllAsTouched() {
    for (FormGroup* group : std::as_const(m_groups))
        group->markAllAsTouched();
}

} // namespace brixo
