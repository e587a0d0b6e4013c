#include "features/mermas/merma_writes.h"

#include "core/list_filters/row_actions.h"
#include "core/services/task_spawner.h"
#include "data/repositories/merma_repository.h"

namespace brixo {

bool canManageMermas(const std::optional<UserViewModel>& user) {
    return canChangeListRows(user);
}

QCoro::Task<std::optional<QString>> deleteMerma(MermaRepository& repository, const QString& id) {
    std::optional<QString> failure;
    try {
        // The call is made before its co_await: GCC 12 may destroy an argument made inside a co_await
        // expression twice.
        QCoro::Task<CommandResult> deleting = repository.deleteById(id);
        const CommandResult result = co_await std::move(deleting);
        if (!result.success())
            failure = result.errorMessage().value_or(QString());
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    co_return failure;
}

} // namespace brixo
