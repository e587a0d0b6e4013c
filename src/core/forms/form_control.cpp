/*
 * Holds one field's value and the error keys its validators report. setValue() stores the value,
 * runs the validators and only then announces it, so listeners of valueChanged find the
 * validators' errors already updated. The key set from outside is kept apart in m_externalError,
 * and errors() joins the two on each read.
 */
#include "core/forms/form_control.h"

namespace brixo {

FormControl::FormControl(QVariant initial, std::vector<FormValidator> validators, QObject* parent)
    : QObject(parent)
    , m_value(std::move(initial))
    , m_validators(std::move(validators)) {
    validate();
}

void FormControl::setValue(const QVariant& value) {
    // The type is compared too, because QVariant finds int 5 equal to double 5.0 while a validator
    // may look at the type.
    if (value == m_value && value.typeId() == m_value.typeId())
        return;
    m_value = value;
    validate();
    emit valueChanged();
}

QStringList FormControl::errors() const {
    // A disabled control reports no errors and so is valid; the stored ones show again once it is
    // enabled, without a new check.
    if (!m_enabled)
        return {};
    QStringList all = m_errors;
    if (!m_externalError.isEmpty())
        all.append(m_externalError);
    return all;
}

QString FormControl::firstError() const {
    const auto all = errors();
    return all.isEmpty() ? QString() : all.first();
}

void FormControl::setTouched(bool touched) {
    if (touched == m_touched)
        return;
    m_touched = touched;
    emit touchedChanged();
}

void FormControl::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    emit statusChanged();
}

void FormControl::setExternalError(const QString& key) {
    if (key == m_externalError)
        return;
    m_externalError = key;
    emit statusChanged();
}

void FormControl::setValidators(std::vector<FormValidator> validators) {
    m_validators = std::move(validators);
}

void FormControl::validate() {
    QStringList errors;
    for (const auto& validator : m_validators)
        if (const auto key = validator(m_value))
            errors.append(*key);
    if (errors != m_errors) {
        m_errors = errors;
        emit statusChanged();
    }
}

} // namespace brixo
