/*
 * Runs the administrator's demo data generation and full reset as coroutines and turns their
 * outcome into a notice for the screen. AdminDebugModel starts a task of AdminTools without
 * waiting for it and passes it to report(), which emits succeeded or failed. After a generation
 * the signed-in user is read again and replaced in the session.
 */
#include "features/admin_tools/admin_tools.h"

#include "core/l10n/l10n.h"
#include "core/services/demo_data_generator.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/currency_state.h"
#include "data/repositories/users_repository.h"
#include "features/admin_tools/factory_reset.h"

namespace brixo {

AdminTools::AdminTools(AdminToolsServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {}

QCoro::Task<> AdminTools::generate() {
    m_services.currencies.enableAutoSeed();
    // An error here leaves the coroutine at once, so the user is not read again after a failed
    // generation.
    co_await m_services.generator.generateMockData();
    co_await refreshCurrentUser();
}

QCoro::Task<> AdminTools::refreshCurrentUser() {
    const std::optional<UserViewModel> signedIn = m_services.auth.userNow();
    if (!signedIn)
        co_return;
    // The shared_ptr keeps this repository alive across both awaits.
    const std::shared_ptr<UsersRepository> users = m_services.users();
    // Each call made before it is awaited: GCC 12 destroys a temporary of a co_await expression twice.
    auto reading = users->getUserWithModules(signedIn->id);
    const std::optional<UserWithModules> stored = co_await std::move(reading);
    if (!stored)
        co_return;
    auto readingAreas = users->getAreasForUser(signedIn->id);
    const std::vector<Area> areas = co_await std::move(readingAreas);
    UserViewModel user{stored->user.id,        stored->user.name, stored->user.role, {}, {},
                       stored->user.avatarPath};
    for (const BrixoModules module : stored->modules)
        user.modules.append(module);
    for (const Area& area : areas)
        user.areaIds.append(area.id);
    // Handed over only after both reads, so that a failure in either leaves the session's user as
    // it was.
    m_services.updateUser(std::move(user));
}

QCoro::Task<> AdminTools::resetAll() {
    co_await m_services.factoryReset.run();
}

void AdminDebugModel::setTools(AdminTools* tools) {
    if (m_tools == tools)
        return;
    m_tools = tools;
    emit toolsChanged();
}

void AdminDebugModel::generate() {
    // A QPointer turns null when the tools are destroyed, so the call then does nothing.
    if (m_tools)
        spawn(report(this, m_tools->generate(), &AppLocalizations::sMockDataGeneradaExitosamente,
                     &AppLocalizations::sErrorGenerandoMockDataE));
}

void AdminDebugModel::deleteAllData() {
    if (m_tools)
        spawn(report(this, m_tools->resetAll(), &AppLocalizations::sDataEliminadaExitosamente,
                     &AppLocalizations::sErrorEliminandoDataE));
}

// Static, with the model held by QPointer, because the action may outlast the model: the task runs
// on, and `self` is tested after the wait.
QCoro::Task<> AdminDebugModel::report(QPointer<AdminDebugModel> self, QCoro::Task<> action,
                                      SuccessText success, FailureText failure) {
    QString error;
    try {
        co_await action;
    } catch (...) {
        error = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    // The text is picked when the action has ended, in the localization current at that moment.
    const AppLocalizations& t = currentL10n();
    if (error.isNull())
        emit self->succeeded((t.*success)());
    else
        emit self->failed((t.*failure)(error));
}

} // namespace brixo
