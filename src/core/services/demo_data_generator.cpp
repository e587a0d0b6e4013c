/*
 * Fails each run through the returned task: the co_return makes this a coroutine, so the caller
 * meets the exception at its await.
 */
#include "core/services/demo_data_generator.h"

#include "core/exceptions/app_exception.h"

namespace brixo {

QCoro::Task<> UnavailableDemoDataGenerator::generateMockData() {
    throw AppException::unknown(QStringLiteral("Demo data generator not available"));
    co_return;
}

} // namespace brixo
