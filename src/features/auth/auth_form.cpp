/*
 * Holds the two required texts of a sign-in and reads them back by the keys they were added under,
 * so a key must change in both places.
 */
#include "features/auth/auth_form.h"

#include "core/forms/form_validators.h"

namespace brixo {

AuthForm::AuthForm(QObject* parent)
    : FormGroup(parent) {
    addControl(QStringLiteral("user"), QString(), {validators::required()});
    addControl(QStringLiteral("password"), QString(), {validators::required()});
}

QString AuthForm::user() const {
    return control(QStringLiteral("user"))->value().toString();
}

QString AuthForm::password() const {
    return control(QStringLiteral("password"))->value().toString();
}

} // namespace brixo
