#pragma once

#include "core/forms/form_group.h"

namespace brixo {

struct AdminSetupFormModel {
    QString name;
    QString password;
    QString confirmPassword;
};

// The first administrator's form: "name", and the group "passwords" whose "confirmPassword" must match
// its "password" (a mismatch shows at once).
class AdminSetupForm : public FormGroup {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its page")

public:
    explicit AdminSetupForm(QObject* parent = nullptr);

    [[nodiscard]] Q_INVOKABLE brixo::FormControl* nameControl() const;
    [[nodiscard]] Q_INVOKABLE brixo::FormControl* passwordControl() const;
    [[nodiscard]] Q_INVOKABLE brixo::FormControl* confirmPasswordControl() const;
    // The values as typed; reading them from an invalid form is logged, as it is a caller's mistake.
    [[nodiscard]] AdminSetupFormModel model() const;
};

} // namespace brixo
