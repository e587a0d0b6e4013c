#pragma once

#include "core/export/export_table.h"

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brixo {

class AppLocalizations;
class SaveFileChooser;

// A table as an XLSX workbook of one sheet: the headers in bold in row 1, one row per value list below.
class XlsExporter {
public:
    explicit XlsExporter(SaveFileChooser& chooser)
        : m_chooser(chooser) {}

    // Builds the workbook, asks where it goes and writes it there; the path written, none when cancelled.
    // A failure to build or write throws.
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    exportAndSave(QString baseName, QStringList headers, const AppLocalizations& l10n,
                  std::vector<ExportRow> rows, QString sheetName = QStringLiteral("Datos"));

    [[nodiscard]] static QByteArray build(const QStringList& headers, const std::vector<ExportRow>& rows,
                                          const QString& sheetName = QStringLiteral("Datos"));
    [[nodiscard]] static QString fileName(const QString& baseName, qint64 epochMilliseconds);

private:
    SaveFileChooser& m_chooser;
};

} // namespace brixo
