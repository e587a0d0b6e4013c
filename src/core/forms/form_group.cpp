#include "core/forms/form_group.h"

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
    connect(group, &FormGroup::valueChanged, this, &FormGroup::valueChanged);
    connect(group, &FormGroup::statusChanged, this, &FormGroup::statusChanged);
    return group;
}

void FormGroup::addValidator(GroupValidator validator) {
    m_validators.push_back(std::move(validator));
    runGroupValidators();
}

FormControl* FormGroup::control(const QString& name) const {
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

QVariantMap FormGroup::rawValue() const {
    QVariantMap value;
    for (const auto& [key, child] : m_children) {
        if (const auto* control = qobject_cast<FormControl*>(child))
            value.insert(key, control->value());
        else if (const auto* group = qobject_cast<FormGroup*>(child))
            value.insert(key, group->rawValue());
    }
    return value;
}

bool FormGroup::valid() const {
    for (const auto& [key, child] : m_children) {
        if (const auto* control = qobject_cast<FormControl*>(child); control && !control->valid())
            return false;
        if (const auto* group = qobject_cast<FormGroup*>(child); group && !group->valid())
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
    }
}

void FormGroup::runGroupValidators() {
    if (m_validators.empty())
        return;
    // Each rule owns the error it puts on its control: clear them all, then set the ones that fail.
    for (const auto& [key, child] : m_children)
        if (auto* control = qobject_cast<FormControl*>(child))
            control->setExternalError({});
    for (const auto& validator : m_validators)
        if (const auto error = validator(*this))
            if (auto* target = control(error->control))
                target->setExternalError(error->key);
}

} // namespace brixo
