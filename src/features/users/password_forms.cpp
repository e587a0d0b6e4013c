/*
 * Checks what was typed in the two password dialogs and turns accepted input into a write on
 * UserCommands. Each submit returns silently while canChange is false and emits failed with a
 * localized text when it refuses the input. Otherwise it passes its write to PasswordForm::change,
 * which spawns runSave.
 */
#include "features/users/password_forms.h"

#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/user_commands.h"

namespace brixo {

namespace {

QString passwordFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& error) {
        // An AppException of kind Unknown leaves the try without a return and gets the same
        // general text as any other exception.
        if (error.kind() != AppException::Kind::Unknown)
            return error.message();
    } catch (...) {
    }
    return friendlyWriteFailure(failure);
}

} // namespace

PasswordForm::PasswordForm(QObject* parent)
    : SavingForm(passwordFailure, parent) {}

void PasswordForm::change(Write write) {
    spawn(runSave(std::move(write)));
}

QString PasswordForm::savedMessage() const {
    return currentL10n().sContrasenaActualizadaCorrectamente();
}

ChangePasswordForm::ChangePasswordForm(QObject* parent)
    : PasswordForm(parent) {}

void ChangePasswordForm::submit(const QString& password, const QString& confirmation) {
    if (!canChange())
        return;
    if (const std::optional<QString> refusal = otherPasswordRefusal(password, confirmation)) {
        emit failed(*refusal);
        return;
    }
    // The write holds copies, because the caller's strings may be gone by the time the task runs
    // it.
    Write write = [commands = commands(), id = userId(), password] {
        return commands->changePassword(id, password);
    };
    change(std::move(write));
}

OwnPasswordForm::OwnPasswordForm(QObject* parent)
    : PasswordForm(parent) {}

void OwnPasswordForm::submit(const QString& current, const QString& password, const QString& confirmation) {
    if (!canChange())
        return;
    // Emptiness is tested before equality, so two empty texts report missing fields instead of
    // passing as a match.
    if (current.isEmpty() || password.isEmpty() || confirmation.isEmpty()) {
        emit failed(currentL10n().sTodosLosCamposSonObligatorios());
        return;
    }
    if (password != confirmation) {
        emit failed(currentL10n().sLasContrasenasNoCoinciden());
        return;
    }
    Write write = [commands = commands(), id = userId(), current, password] {
        return commands->changeOwnPassword(id, current, password);
    };
    change(std::move(write));
}

} // namespace brixo
