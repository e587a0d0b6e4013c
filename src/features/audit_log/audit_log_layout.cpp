/*
 * Decides by width whether the filter panel uses one row; exactly 1024 does.
 */
#include "features/audit_log/audit_log_layout.h"

namespace brixo {

bool auditFilterPanelInOneRow(double availableWidth) {
    return availableWidth >= 1024;
}

} // namespace brixo
