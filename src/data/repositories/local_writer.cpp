/*
 * Builds the plain success result of local writes and the capture steps that hand ready operations
 * to the recorder in list order; the single-operation form goes through the list form.
 */
#include "data/repositories/local_writer.h"

namespace brixo {

CommandResult localSuccess(std::optional<QString> resultEntityId) {
    return CommandResult::ok(QString(), std::nullopt, std::move(resultEntityId));
}

Capture routeOperations(std::vector<Operation> operations) {
    return [operations = std::move(operations)](CaptureRecorder& recorder) {
        for (const Operation& operation : operations)
            recorder.route(operation);
    };
}

Capture routeOperation(Operation operation) {
    std::vector<Operation> operations;
    operations.push_back(std::move(operation));
    return routeOperations(std::move(operations));
}

} // namespace brixo
