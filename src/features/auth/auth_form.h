#pragma once

#include "core/forms/form_group.h"

namespace brixo {

// The sign-in form: "user" and "password", both required and read exactly as typed.
class AuthForm : public FormGroup {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its page")

public:
    explicit AuthForm(QObject* parent = nullptr);

    [[nodiscard]] QString user() const;
    [[nodiscard]] QString password() const;
};

} // namespace brixo
