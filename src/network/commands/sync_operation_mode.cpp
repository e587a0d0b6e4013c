#include "network/commands/sync_operation_mode.h"

namespace brixo {

void OperationModeHolder::setMode(SyncOperationMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged(mode);
}

} // namespace brixo
