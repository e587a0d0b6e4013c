/*
 * Creates an administrator from the form in one background task at a time, and tells the view, the
 * route and, on failure, the user how it ended.
 */
#include "features/auth/admin_setup_page_model.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/user_commands.h"
#include "features/auth/startup_services.h"

namespace brixo {

AdminSetupPageModel::AdminSetupPageModel(QObject* parent)
    : StartupPageModel(parent) {
    connect(&m_form, &FormGroup::statusChanged, this, &AdminSetupPageModel::changed);
    connect(this, &StartupPageModel::servicesChanged, this, &AdminSetupPageModel::changed);
}

void AdminSetupPageModel::createAdmin() {
    if (!canCreate())
        return;
    // Set before the task starts, so canCreate() refuses a second call while the first is running.
    m_loading = true;
    emit changed();
    spawn(create(this, *services(), m_form.model()));
}

// Static, with the page held by a QPointer, because the page may be destroyed while createUser is
// awaited; values is a copy for the same reason.
QCoro::Task<> AdminSetupPageModel::create(QPointer<AdminSetupPageModel> self, StartupServices& services,
                                          AdminSetupFormModel values) {
    const QList<BrixoModules> modules = defaultModules(UserRole::admin);
    NewUser admin{{}, {modules.begin(), modules.end()}, values.name, values.password, UserRole::admin};
    std::exception_ptr failure;
    try {
        co_await services.users.createUser(std::move(admin));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    self->m_loading = false;
    emit self->changed();
    self->report(QStringLiteral("onSetup"), !failure);
    // Checked again, as the report may have led the route to close the page.
    if (failure && self)
        emit self->notice(friendlyErrorMessage(currentL10n(), failure));
}

void AdminSetupPageModel::back() {
    if (offers(QStringLiteral("onBack")))
        report(QStringLiteral("onBack"));
}

} // namespace brixo
