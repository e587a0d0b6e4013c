#pragma once

#include "features/data_management/export_data_set.h"
#include "features/data_management/text_sharer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brixo {

// The application's export services for the data-management screen: the save dialog, the share of CSV
// texts (until the platform's share is there, the save dialog again) and the audit log.
class DataExports : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    DataExports(SaveFileChooser& saveFiles, AuditService& audit, std::unique_ptr<TextSharer> share,
                QObject* parent = nullptr);
    ~DataExports() override;

    [[nodiscard]] DataExportServices services() { return {m_saveFiles, *m_share, m_audit}; }

private:
    SaveFileChooser& m_saveFiles;
    AuditService& m_audit;
    std::unique_ptr<TextSharer> m_share;
};

} // namespace brixo
