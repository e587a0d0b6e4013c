/*
 * Sends one data set out either as a workbook through the save dialog or as CSV text through the
 * share. Both branches reduce their outcome to one flag, and the audit entry is written only when
 * it is true.
 */
#include "features/data_management/export_data_set.h"

#include "core/export/csv_exporter.h"
#include "core/export/xls_exporter.h"
#include "features/data_management/text_sharer.h"
#include "network/commands/audit_service.h"

#include <QDateTime>

namespace brixo {

// Key, data and title are taken by value so they survive suspension; texts and the referenced
// services must outlive the task.
QCoro::Task<bool> exportDataSet(QString key, DataSet dataSet, DataExportFormat format,
                                const AppLocalizations& texts, QString title, DataExportServices services) {
    const QString baseName = title.toLower();
    // Counted first, because the workbook branch moves the rows away before the audit text needs
    // their number.
    const auto rowCount = qint64(dataSet.rows.size());
    bool exported = false;
    if (format == DataExportFormat::xls) {
        XlsExporter exporter(services.saveFiles);
        exported = (co_await exporter.exportAndSave(baseName, dataSet.headers, texts, std::move(dataSet.rows),
                                                    title))
                       .has_value();
    } else {
        const QString csv = CsvExporter::exportTable(dataSet.headers, dataSet.rows);
        // The milliseconds keep repeated exports of one title apart, as in
        // "ventas_1700000000000.csv".
        const QString subject = baseName + QLatin1Char('_') +
                                QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".csv");
        exported = co_await services.share.shareText(csv, subject);
    }
    if (!exported)
        co_return false;
    co_await services.audit.log(AuditAction::exportData, key, std::nullopt,
                                title + QStringLiteral(" exportados: ") + QString::number(rowCount));
    co_return true;
}

} // namespace brixo
