#include "features/users/password_forms.h"

#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/user_commands.h"

namespace brixo {

namespace {

// Runs the change and reports it: an AppException shows its own message (a wrong current password reads
// "Invalid credentials"), any other failure "Error: " and its text.
template <class Form, class Change> QCoro::Task<> reportChange(Form* form, bool& busy, Change change) {
    QPointer<Form> self(form);
    busy = true;
    emit form->busyChanged();
    QString failure;
    try {
        co_await change();
    } catch (const AppException& error) {
        failure = error.kind() == AppException::Kind::Unknown ? currentL10n().sErrorErr(error.message())
                                                              : error.message();
    } catch (...) {
        failure = currentL10n().sErrorErr(friendlyErrorMessage(currentL10n(), std::current_exception()));
    }
    if (!self)
        co_return;
    busy = false;
    emit form->busyChanged();
    if (failure.isEmpty())
        emit form->saved(currentL10n().sContrasenaActualizadaCorrectamente());
    else
        emit form->failed(failure);
}

} // namespace

void ChangePasswordForm::submit(const QString& password, const QString& confirmation) {
    if (m_busy || !m_commands)
        return;
    if (const std::optional<QString> refusal = otherPasswordRefusal(password, confirmation)) {
        emit failed(*refusal);
        return;
    }
    spawn(save(password));
}

QCoro::Task<> ChangePasswordForm::save(QString password) {
    auto change = [commands = m_commands, id = m_userId, password]() {
        return commands->changePassword(id, password);
    };
    co_await reportChange(this, m_busy, std::move(change));
}

void OwnPasswordForm::submit(const QString& current, const QString& password, const QString& confirmation) {
    if (m_busy || !m_commands)
        return;
    if (current.isEmpty() || password.isEmpty() || confirmation.isEmpty()) {
        emit failed(currentL10n().sTodosLosCamposSonObligatorios());
        return;
    }
    if (password != confirmation) {
        emit failed(currentL10n().sLasContrasenasNoCoinciden());
        return;
    }
    spawn(save(current, password));
}

QCoro::Task<> OwnPasswordForm::save(QString current, QString password) {
    auto change = [commands = m_commands, id = m_userId, current, password]() {
        return commands->changeOwnPassword(id, current, password);
    };
    co_await reportChange(this, m_busy, std::move(change));
}

} // namespace brixo
