/*
 * Sorts a failure by throwing it into a chain of handlers, of which AppException must come first
 * because it is a std::exception too; failure must not be null.
 */
#include "core/exceptions/rethrow_as_app_exception.h"

#include "core/exceptions/app_exception.h"

namespace brixo {

void rethrowAsAppException(const std::exception_ptr& failure, CaughtAppException caught) {
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& error) {
        // The bare throw passes on the same exception object rather than a copy.
        if (caught == CaughtAppException::passOn)
            throw;
        // The wrapped text is the AppException's own what().
        throw AppException::unknown(error);
    } catch (const std::exception& error) {
        throw AppException::unknown(error);
    } catch (...) {
        throw AppException::unknown();
    }
}

} // namespace brixo
