#pragma once

#include "core/export/export_table.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brixo {

class AppLocalizations;
class SaveFileChooser;

// A table as an A4 PDF: every page starts with the title block, the table follows with its header row once.
class PdfExporter {
public:
    explicit PdfExporter(SaveFileChooser& chooser)
        : m_chooser(chooser) {}

    // Builds the document, asks where it goes and writes it there; the path written, none when cancelled.
    // A failure to build or write throws.
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    exportAndSave(QString baseName, QStringList headers, const AppLocalizations& l10n,
                  std::vector<ExportRow> rows, QString title, std::optional<QString> subtitle = {});

    [[nodiscard]] static QByteArray build(const QStringList& headers, const std::vector<ExportRow>& rows,
                                          const QString& title, const std::optional<QString>& subtitle);
    // The proposed name: base, date and, unless it only says no filters apply, the subtitle's safe part.
    [[nodiscard]] static QString fileName(const QString& baseName, const QDate& today,
                                          const std::optional<QString>& subtitle,
                                          const AppLocalizations& l10n);
    [[nodiscard]] static QString cellText(const ExportValue& value);

private:
    SaveFileChooser& m_chooser;
};

} // namespace brixo
