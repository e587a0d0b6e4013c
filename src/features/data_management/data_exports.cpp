/*
 * Keeps references to the save dialog and audit log, which must outlive it, and owns the sharer
 * that services() dereferences.
 */
#include "features/data_management/data_exports.h"

namespace brixo {

DataExports::DataExports(SaveFileChooser& saveFiles, AuditService& audit, std::unique_ptr<TextSharer> share,
                         QObject* parent)
    : QObject(parent)
    , m_saveFiles(saveFiles)
    , m_audit(audit)
    , m_share(std::move(share)) {}

DataExports::~DataExports() = default;

} // namespace brixo
