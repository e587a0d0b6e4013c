#include "data/repositories/local_writer.h"

namespace brixo {

CommandResult localSuccess(std::optional<QString> resultEntityId) {
    return CommandResult::ok(QString(), std::nullopt, std::move(resultEntityId));
}

} // namespace brixo
