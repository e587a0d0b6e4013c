/*
 * Builds a form with a name and a nested group of two passwords, whose accessors find each control
 * by the key the constructor gave it, so a key must change in both places.
 */
#include "features/auth/admin_setup_form.h"

#include "core/forms/form_validators.h"
#include "core/logging/app_logger.h"

namespace brixo {

namespace {

const QString invalidModelWarning =
    QStringLiteral("Avoid calling `model` on invalid form.Possible exceptions for non-nullable fields which "
                   "should be guarded by `required` validator.");

} // namespace

AdminSetupForm::AdminSetupForm(QObject* parent)
    : FormGroup(parent) {
    addControl(QStringLiteral("name"), QString(), {validators::required()});
    FormGroup* passwords = addGroup(QStringLiteral("passwords"));
    passwords->addControl(QStringLiteral("password"), QString(), {validators::required()});
    FormControl* confirm = passwords->addControl(QStringLiteral("confirmPassword"), QString(), {validators::required()});
    // The rule compares two controls, so it belongs to the group that holds both; its error is
    // read from the confirm control below.
    passwords->addValidator(validators::mustMatch(QStringLiteral("password"), QStringLiteral("confirmPassword")));
    // The mismatch shows at once, not only after the field is left.
    connect(confirm, &FormControl::statusChanged, confirm, [confirm] {
        if (confirm->errors().contains(QStringLiteral("mustMatch")))
            confirm->setTouched(true);
    });
}

FormControl* AdminSetupForm::nameControl() const {
    return control(QStringLiteral("name"));
}

FormControl* AdminSetupForm::passwordControl() const {
    return group(QStringLiteral("passwords"))->control(QStringLiteral("password"));
}

FormControl* AdminSetupForm::confirmPasswordControl() const {
    return group(QStringLiteral("passwords"))->control(QStringLiteral("confirmPassword"));
}

AdminSetupFormModel AdminSetupForm::model() const {
    // An invalid form is logged but still read, so the caller gets whatever was typed, such as two
    // different passwords, and must check valid() first.
    if (!valid())
        AppLogger::info(invalidModelWarning, QStringLiteral("AdminSetupForm"));
    return {nameControl()->value().toString(), passwordControl()->value().toString(),
            confirmPasswordControl()->value().toString()};
}

} // namespace brixo
