/*
 * Takes a chosen picture as a user's avatar: places the file, stores its name, writes the audit
 * entry and then removes the former files. One choice runs at a time through choose(), and the
 * outcome is reported by saved or failed.
 */
#include "features/users/avatar_chooser.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/users_repository.h"
#include "features/users/avatar_store.h"
#include "network/commands/audit_service.h"

namespace brixo {

AvatarChooser::AvatarChooser(RepositoryProviders& repositories, AuditService& audit, QString folder,
                             QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_audit(audit)
    , m_folder(std::move(folder)) {}

QStringList AvatarChooser::nameFilters() {
    return {QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)")};
}

// A choice made while another is running, or a URL that is not a local file, is dropped without a
// signal.
void AvatarChooser::choose(const QString& userId, const QUrl& file) {
    if (m_busy || !file.isLocalFile())
        return;
    spawn(chooseFile(userId, file.toLocalFile()));
}

// The parameters are taken by value because the coroutine outlives the caller's strings once it
// suspends.
QCoro::Task<> AvatarChooser::chooseFile(QString userId, QString path) {
    QPointer<AvatarChooser> self(this);
    setBusy(true);
    const AvatarStore store(m_folder);
    QString name;
    QString failure;
    try {
        name = store.place(userId, path);
        const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
        // A client PC's server audits the change in its own transaction.
        const bool audited = m_repositories.clientMode();
        co_await repository->updateAvatarPath(userId, name);
        if (!audited) {
            QString entityType = QStringLiteral("user_avatar");
            std::optional<QString> entityId = userId;
            std::optional<QString> details = QStringLiteral("Avatar actualizado");
            co_await m_audit.log(AuditAction::update, std::move(entityType), std::move(entityId),
                                 std::move(details));
        }
        // Comes last so that the stored name never points to a removed file: if storing the name
        // throws, the former files are still there.
        store.removeOthers(userId, name);
    } catch (const AvatarError& error) {
        // An AvatarError already carries the text to show; other exceptions are first turned into
        // a friendly message.
        failure = error.text();
    } catch (...) {
        failure = currentL10n().sErrorErr(friendlyErrorMessage(currentL10n(), std::current_exception()));
    }
    if (!self)
        co_return;
    // Cleared before the result is signalled, so a handler of saved or failed can start another
    // choice at once.
    setBusy(false);
    if (failure.isEmpty())
        emit saved(currentL10n().sAvatarActualizado(), name);
    else
        emit failed(failure);
}

void AvatarChooser::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo
