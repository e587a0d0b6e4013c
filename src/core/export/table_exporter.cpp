/*
 * Connects a sortable table's export action to the PDF and XLSX exporters. Once both the table and
 * the chooser are set, the table receives a callable; invoking it starts a coroutine that converts
 * the rows to export values, picks the exporter by format and awaits its save.
 */
#include "core/export/table_exporter.h"

#include "core/export/pdf_exporter.h"
#include "core/export/xls_exporter.h"
#include "core/l10n/l10n.h"

namespace brixo {

namespace {

ExportValue exportValue(const SortValue& value) {
    return std::visit(
        [](const auto& v) -> ExportValue {
            // Durations are the one alternative that needs converting: 1.5 s becomes the integer
            // 1500. The others pass into ExportValue unchanged.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::chrono::milliseconds>)
                return qint64(v.count());
            else
                return v;
        },
        value);
}

// The data is taken by value so that it lives in the coroutine frame while the dialog is open. The
// exporter is a local for the same reason, as its own coroutine uses its chooser after resuming.
QCoro::Task<> exportTable(SaveFileChooser& chooser, TableExport data) {
    std::vector<ExportRow> rows;
    rows.reserve(data.rows.size());
    for (const auto& values : data.rows)
        rows.push_back(exportRow(values));
    const QStringList headers(data.headers.begin(), data.headers.end());
    if (data.format == TableExport::Format::pdf) {
        PdfExporter exporter(chooser);
        // An empty subtitle becomes an absent one, so the PDF exporter sees a single form of
        // "none".
        const std::optional<QString> subtitle =
            data.subtitle.isEmpty() ? std::nullopt : std::optional(data.subtitle);
        co_await exporter.exportAndSave(data.fileName, headers, currentL10n(), std::move(rows), data.fileName,
                                        subtitle);
        co_return;
    }
    XlsExporter exporter(chooser);
    co_await exporter.exportAndSave(data.fileName, headers, currentL10n(), std::move(rows));
}

} // namespace

ExportRow exportRow(const std::vector<SortValue>& values) {
    ExportRow row;
    row.reserve(values.size());
    for (const SortValue& value : values)
        row.push_back(exportValue(value));
    return row;
}

SortableTableModel::Exporter tableExporter(SaveFileChooser& chooser) {
    // The chooser is captured by reference, so it must outlive each call of the returned exporter
    // and the export that call starts.
    return [&chooser](TableExport data) { return exportTable(chooser, std::move(data)); };
}

void TableExporter::setTable(SortableTableModel* table) {
    if (table == m_table)
        return;
    m_table = table;
    hook();
    emit changed();
}

void TableExporter::setSaveFiles(SaveFileRequests* saveFiles) {
    if (saveFiles == m_saveFiles)
        return;
    m_saveFiles = saveFiles;
    hook();
    emit changed();
}

// Both setters call this because the two properties can arrive in either order; the first call
// finds one pointer null and does nothing.
void TableExporter::hook() {
    if (m_table && m_saveFiles)
        m_table->setExporter(tableExporter(*m_saveFiles));
}

} // namespace brixo
