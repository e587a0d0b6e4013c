#pragma once

#include "core/forms/saving_form.h"
#include "data/providers/user_commands.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// What both password dialogs share: the user whose password changes, and a change that ends in
// saved(success text) or failed(message) with the dialog's values kept. An AppException shows its own
// message (a wrong current password reads "Invalid credentials"), any other failure "Error: " and its text.
class PasswordForm : public SavingForm {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/user_commands.h")
    QML_ANONYMOUS
    Q_PROPERTY(brixo::UserCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(QString userId MEMBER m_userId NOTIFY userIdChanged)

signals:
    void commandsChanged();
    void userIdChanged();

protected:
    explicit PasswordForm(QObject* parent);

    // Whether a change may start: none runs and there is what it goes through.
    [[nodiscard]] bool canChange() const { return !busy() && m_commands; }
    [[nodiscard]] QPointer<UserCommands> commands() const { return m_commands; }
    [[nodiscard]] const QString& userId() const { return m_userId; }
    void change(Write write);

private:
    // The dialog's fields are its own: it clears them when it shows again.
    void takeSavedValues() override {}
    [[nodiscard]] QString savedMessage() const override;

    QPointer<UserCommands> m_commands;
    QString m_userId;
};

// The administrator's dialog for another user's password: both texts compared and stored as typed; only a
// password of blanks counts as empty.
class ChangePasswordForm : public PasswordForm {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChangePasswordForm(QObject* parent = nullptr);

    Q_INVOKABLE void submit(const QString& password, const QString& confirmation);
};

// The profile's dialog for the user's own password, checked against the current one; nothing is trimmed.
class OwnPasswordForm : public PasswordForm {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OwnPasswordForm(QObject* parent = nullptr);

    Q_INVOKABLE void submit(const QString& current, const QString& password, const QString& confirmation);
};

} // namespace brixo
