/*
 * Keeps named children in the order they were added and treats them as one tree: signals climb
 * from the controls through groups and arrays, while rawValue(), valid() and markAllAsTouched()
 * walk down. A control's new value first runs the rules of the group that holds it, and only then
 * does that group announce the change. Rules leave their result on the controls as external
 * errors, so valid() needs to ask only the children. The QObject parent owns the children, so
 * m_children holds plain pointers.
 */
#include "core/forms/form_group.h"

#include <algorithm>

namespace brixo {

FormGroup::FormGroup(QObject* parent)
    : QObject(parent) {}

FormControl* FormGroup::addControl(const QString& name, const QVariant& initial,
                                   std::vector<FormValidator> validators) {
    auto* control = new FormControl(initial, std::move(validators), this);
    m_children.emplace_back(name, control);
    connect(control, &FormControl::valueChanged, this, [this] {
        runGroupValidators();
        emit valueChanged();
    });
    connect(control, &FormControl::statusChanged, this, &FormGroup::statusChanged);
    return control;
}

FormGroup* FormGroup::addGroup(const QString& name) {
    auto* group = new FormGroup(this);
    m_children.emplace_back(name, group);
    // Only passed on: a change inside the nested group runs that group's rules, not the ones of
    // this group.
    connect(group, &FormGroup::valueChanged, this, &FormGroup::valueChanged);
    connect(group, &FormGroup::statusChanged, this, &FormGroup::statusChanged);
    return group;
}

FormArray* FormGroup::addArray(const QString& name) {
    auto* array = new FormArray(this);
    m_children.emplace_back(name, array);
    connect(array, &FormArray::valueChanged, this, &FormGroup::valueChanged);
    connect(array, &FormArray::statusChanged, this, &FormGroup::statusChanged);
    return array;
}

void FormGroup::addValidator(GroupValidator validator) {
    m_validators.push_back(std::move(validator));
    // Run at once, so the rule's result for the current values shows without waiting for a change.
    // The controls it names must be added first, since an error for a missing control is dropped.
    runGroupValidators();
}

FormControl* FormGroup::control(const QString& name) const {
    // The first child of that name decides: when it is a group or an array the cast gives null,
    // and no later child is tried.
    for (const auto& [key, child] : m_children)
        if (key == name)
            return qobject_cast<FormControl*>(child);
    return nullptr;
}

FormGroup* FormGroup::group(const QString& name) const {
    for (const auto& [key, child] : m_children)
        if (key == name)
            return qobject_cast<FormGroup*>(child);
    return nullptr;
}

FormArray* FormGroup::array(const QString& name) const {
    for (const auto& [key, child] : m_children)
        if (key == name)
            return qobject_cast<FormArray*>(child);
    return nullptr;
}

QObject* FormGroup::find(const QString& path) const {
    QObject* current = const_cast<FormGroup*>(this);
    for (const QString& part : path.split(u'.')) {
        if (const auto* group = qobject_cast<FormGroup*>(current)) {
            const auto it = std::find_if(group->m_children.begin(), group->m_children.end(),
                                         [&part](const auto& entry) { return entry.first == part; });
            current = it == group->m_children.end() ? nullptr : it->second;
        } else if (const auto* array = qobject_cast<FormArray*>(current)) {
            bool ok = false;
            // A part that is no whole number ends the search, and at() gives null for an index out
            // of range.
            const int index = part.toInt(&ok);
            current = ok ? array->at(index) : nullptr;
        } else {
            // A control has no children here, so a path that goes on past one finds nothing.
            current = nullptr;
        }
        if (!current)
            return nullptr;
    }
    return current;
}

QVariantMap FormGroup::rawValue() const {
    QVariantMap value;
    // Two children of one name share a key and the later value replaces the earlier, whereas
    // control() and find() look at the first.
    for (const auto& [key, child] : m_children) {
        if (const auto* control = qobject_cast<FormControl*>(child))
            value.insert(key, control->value());
        else if (const auto* group = qobject_cast<FormGroup*>(child))
            value.insert(key, group->rawValue());
        else if (const auto* array = qobject_cast<FormArray*>(child))
            value.insert(key, array->rawValue());
    }
    return value;
}

bool FormGroup::valid() const {
    for (const auto& [key, child] : m_children) {
        if (const auto* control = qobject_cast<FormControl*>(child); control && !control->valid())
            return false;
        if (const auto* group = qobject_cast<FormGroup*>(child); group && !group->valid())
            return false;
        if (const auto* array = qobject_cast<FormArray*>(child); array && !array->valid())
            return false;
    }
    return true;
}

void FormGroup::markAllAsTouched() {
    for (const auto& [key, child] : m_children) {
        if (auto* control = qobject_cast<FormControl*>(child))
            control->setTouched(true);
        else if (auto* group = qobject_cast<FormGroup*>(child))
            group->markAllAsTouched();
        else if (auto* array = qobject_cast<FormArray*>(child))
            array->markAllAsTouched();
    }
}

void FormGroup::runGroupValidators() {
    if (m_validators.empty())
        return;
    // Each rule owns the error it puts on its control: clear them all, then set the ones that fail.
    for (const auto& [key, child] : m_children)
        if (auto* control = qobject_cast<FormControl*>(child))
            control->setExternalError({});
    // control() searches this group's direct children, so a rule cannot name its target by a
    // dotted path. When two rules fail on one control the later key stands, since a control holds
    // a single external key.
    for (const auto& validator : m_validators)
        if (const auto error = validator(*this))
            if (auto* target = control(error->control))
                target->setExternalError(error->key);
}

} // namespace brixo
