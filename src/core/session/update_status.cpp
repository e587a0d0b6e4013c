#include "core/session/update_status.h"

namespace brixo {

void MemoryUpdateStatus::startCheck() {
    m_dialogShown = false;
    setStatus(UpdateStatus::checking);
}

void MemoryUpdateStatus::setStatus(UpdateStatus status) {
    m_status = status;
    emit statusChanged();
}

} // namespace brixo
