/*
 * Builds the next update state from a copy of the current one; a manifest or path once set can be
 * replaced but not emptied this way.
 */
#include "core/update/update_state.h"

namespace brixo {

UpdateState UpdateState::copyWith(UpdateStateChange change) const {
    UpdateState next = *this;
    if (change.status)
        next.status = *change.status;
    if (change.manifest)
        next.manifest = std::move(change.manifest);
    if (change.progress)
        next.progress = *change.progress;
    if (change.downloadedPath)
        next.downloadedPath = std::move(change.downloadedPath);
    next.error = std::move(change.error);
    return next;
}

} // namespace brixo
