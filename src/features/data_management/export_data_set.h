#pragma once

#include "features/data_management/data_set.h"

#include <QCoroTask>
#include <QString>

namespace brixo {

class AppLocalizations;
class AuditService;
class SaveFileChooser;
class TextSharer;

// Where an export goes: the save dialog of workbooks, the share of CSV texts and the audit log.
struct DataExportServices {
    SaveFileChooser& saveFiles;
    TextSharer& share;
    AuditService& audit;
};

// Writes one data set as an XLSX workbook (base name the lower-cased title, sheet the title) through the
// save dialog, or as CSV text handed to the share under the lower-cased title, "_", epoch ms and ".csv";
// then records the export in the audit log. Answers false, recording nothing, when the user cancelled.
// A failure of the exporter or the share throws and records nothing.
[[nodiscard]] QCoro::Task<bool> exportDataSet(QString key, DataSet dataSet, DataExportFormat format,
                                              const AppLocalizations& texts, QString title,
                                              DataExportServices services);

} // namespace brixo
