/*
 * Words a failed currency write in the current language, with the exception's own text inside the
 * message.
 */
#include "features/currencies/currency_writes.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"

namespace brixo {

QString currencyWriteFailure(const std::exception_ptr& failure) {
    return currentL10n().sErrorErr(errorText(failure));
}

} // namespace brixo
