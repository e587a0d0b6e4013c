/*
 * Links a list screen to its services: it passes their repositories on, follows their user list,
 * and runs the confirmed delete. confirmDelete starts a coroutine that awaits the derived class's
 * deleteRecord and ends in deleted() or failed(). The delete may outlast the model, so the
 * coroutine holds it by QPointer and looks again before reporting.
 */
#include "core/list_filters/record_list_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/row_actions.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/user_list_state.h"
#include "network/commands/command_gateway.h"

#include <functional>

namespace brixo {
namespace {

QCoro::Task<> runDelete(QPointer<RecordListModel> model, std::function<QCoro::Task<CommandResult>()> start,
                        std::function<void(std::exception_ptr)> done) {
    std::exception_ptr failure;
    // Starting the delete lies inside the try as well, so a throw from start() reaches done like
    // one from the await; on success done gets a null pointer.
    try {
        // A client's refused command is a failure as a thrown refusal is.
        QCoro::Task<CommandResult> deleting = start();
        co_await orThrow(std::move(deleting));
    } catch (...) {
        failure = std::current_exception();
    }
    if (model)
        done(failure);
}

} // namespace

void RecordListModel::setScreenServices(ListScreenServices* services) {
    if (services == m_services)
        return;
    // The old user list must be let go before m_services changes, or it would keep calling
    // usersChanged here.
    if (m_services)
        disconnect(&m_services->users(), nullptr, this, nullptr);
    m_services = services;
    if (m_services) {
        connect(&m_services->users(), &UserListState::usersChanged, this, &RecordListModel::usersChanged);
        (void)m_services->users().users();
    }
    emit dependenciesChanged();
    setRepositories(services ? &services->repositories() : nullptr);
}

bool RecordListModel::canChangeRows() const {
    return canChangeListRows(m_services ? m_services->auth().userNow() : std::nullopt);
}

std::optional<std::vector<User>> RecordListModel::loadedUsers() const {
    if (m_services && m_services->users().loaded() && m_services->users().error().isEmpty())
        return m_services->users().users();
    return std::nullopt;
}

// Returns a reference, hence the static empty vector. Unlike loadedUsers, it does not look at the
// list's error.
const std::vector<User>& RecordListModel::rowUsers() const {
    static const std::vector<User> none;
    return m_services && m_services->users().loaded() ? m_services->users().users() : none;
}

void RecordListModel::usersChanged() {
    table()->setExportSubtitle(filterDescription());
}

QString RecordListModel::deleteFailure(const std::exception_ptr& error) const {
    return currentL10n().sErrorErr(brixo::errorText(error));
}

void RecordListModel::confirmDelete(const QString& id) {
    // A second confirmation during a running delete is dropped; m_deleting falls back only in the
    // callback below.
    if (m_deleting || !m_services)
        return;
    m_deleting = true;
    emit deletingChanged();
    // The callbacks use self unchecked: a QCoro task runs at once up to its first suspension, so
    // start finds the model alive, and done is called only after runDelete's check.
    QPointer<RecordListModel> self(this);
    RepositoryProviders* repositories = &m_services->repositories();
    spawn(runDelete(
        self, [self, repositories, id] { return self->deleteRecord(*repositories, id); },
        [self](std::exception_ptr failure) {
            self->m_deleting = false;
            emit self->deletingChanged();
            if (failure)
                emit self->failed(self->deleteFailure(failure));
            else
                self->deleted();
        }));
}

} // namespace brixo
