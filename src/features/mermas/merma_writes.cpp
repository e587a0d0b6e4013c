#include "features/mermas/merma_writes.h"

#include "core/services/task_spawner.h"
#include "data/repositories/merma_repository.h"

namespace brixo {

bool canManageMermas(const std::optional<UserViewModel>& user) {
    return user && (user->role == UserRole::admin || user->role == UserRole::manager);
}

QCoro::Task<std::optional<QString>> deleteMerma(MermaRepository& repository, const QString& id) {
    std::optional<QString> failure;
    try {
        const CommandResult result = co_await repository.deleteById(id);
        if (!result.success())
            failure = result.errorMessage().value_or(QString());
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    co_return failure;
}

} // namespace brixo
