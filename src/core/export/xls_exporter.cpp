/*
 * Builds an XLSX workbook with libxlsxwriter and saves it where the user chooses. The workbook is
 * filled in a temporary folder, closed and read back as bytes; saving then asks for a path and
 * writes those bytes there. Library error codes and null results become exceptions, so a failure
 * at any stage reaches the awaiting caller.
 */
#include "core/export/xls_exporter.h"

#include "core/export/save_file_chooser.h"
#include "core/l10n/app_localizations.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <xlsxwriter.h>

namespace brixo {
namespace {

// Excel's built-in short date format.
constexpr uint8_t kShortDateFormat = 14;

// Turns the library's returned error codes into exceptions, so a cell it refuses, such as one
// beyond the sheet's limits, stops the export instead of going missing.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string("cannot write the workbook: ") + lxw_strerror(error));
}

// The library's date type has no time zone, so the moment is first put into local time.
// Milliseconds go into the fractional seconds: 5 s and 250 ms become 5.25.
lxw_datetime excelMoment(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    const QTime time = local.time();
    return {local.date().year(), local.date().month(), local.date().day(),
            time.hour(),         time.minute(),        time.second() + time.msec() / 1000.0};
}

// Visitor that writes one row's cells, with one call operator per ExportValue alternative. The
// column is set just before each visit, since the operators receive only the value; the sheet and
// format are borrowed from the workbook, which must stay open meanwhile.
class CellWriter {
public:
    CellWriter(lxw_worksheet* sheet, lxw_format* dateFormat, lxw_row_t row)
        : m_sheet(sheet)
        , m_dateFormat(dateFormat)
        , m_row(row) {}

    void write(lxw_col_t column, const ExportValue& value) {
        m_column = column;
        std::visit(*this, value);
    }
    // The library skips an empty string that has no format, so an absent value leaves its cell
    // empty while later columns keep their place.
    void operator()(std::monostate) const { text(QString()); }
    // Numeric cells hold doubles, so integers are exact only up to 2^53 in magnitude.
    void operator()(qint64 number) const { (*this)(double(number)); }
    void operator()(double number) const {
        check(worksheet_write_number(m_sheet, m_row, m_column, number, nullptr));
    }
    void operator()(bool yes) const { text(yes ? QStringLiteral("true") : QStringLiteral("false")); }
    void operator()(const QDateTime& moment) const {
        // A named local is needed because the library takes the date by pointer.
        lxw_datetime value = excelMoment(moment);
        check(worksheet_write_datetime(m_sheet, m_row, m_column, &value, m_dateFormat));
    }
    void operator()(const QString& value) const { text(value); }

private:
    void text(const QString& value) const {
        check(worksheet_write_string(m_sheet, m_row, m_column, value.toUtf8().constData(), nullptr));
    }

    lxw_worksheet* m_sheet;
    lxw_format* m_dateFormat;
    lxw_row_t m_row;
    lxw_col_t m_column = 0;
};

void fillWorkbook(lxw_workbook* workbook, const QStringList& headers, const std::vector<ExportRow>& rows,
                  const QString& sheetName) {
    // The library returns null for a name it rejects, for example one longer than 31 characters or
    // already used.
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.toUtf8().constData());
    if (sheet == nullptr)
        throw std::runtime_error("cannot name the sheet " + sheetName.toStdString());
    lxw_format* headerStyle = workbook_add_format(workbook);
    format_set_bold(headerStyle);
    format_set_font_color(headerStyle, LXW_COLOR_BLACK);
    lxw_format* dateFormat = workbook_add_format(workbook);
    // The format affects display only: the time of day stays in the cell's value although just the
    // date is shown.
    format_set_num_format_index(dateFormat, kShortDateFormat);
    for (qsizetype column = 0; column < headers.size(); ++column)
        check(worksheet_write_string(sheet, 0, lxw_col_t(column), headers[column].toUtf8().constData(),
                                     headerStyle));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Library rows count from 0 and the headers hold row 0, so rows[0] goes to row 1, which a
        // spreadsheet shows as row 2.
        CellWriter writer(sheet, dateFormat, lxw_row_t(index + 1));
        for (std::size_t column = 0; column < rows[index].size(); ++column)
            writer.write(lxw_col_t(column), rows[index][column]);
    }
}

} // namespace

QByteArray XlsExporter::build(const QStringList& headers, const std::vector<ExportRow>& rows,
                              const QString& sheetName) {
    // The writer only writes files: build in a private folder, then read the bytes back.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("cannot make a temporary folder for the workbook");
    const QString path = folder.filePath(QStringLiteral("export.xlsx"));
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    if (workbook == nullptr)
        throw std::runtime_error("cannot start the workbook");
    try {
        fillWorkbook(workbook, headers, rows, sheetName);
    } catch (...) {
        // Closing also frees the workbook, so it is needed on this path too. Its result is ignored
        // to let the first error travel on.
        workbook_close(workbook);
        throw;
    }
    // The file is written only at close, so this must succeed before the bytes are read back. The
    // temporary folder is removed on return, after readAll has copied them.
    check(workbook_close(workbook));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the workbook back: " + file.errorString().toStdString());
    return file.readAll();
}

// A base of "stock" at 1700000000000 gives "stock_1700000000000.xlsx"; the time keeps successive
// suggestions apart.
QString XlsExporter::fileName(const QString& baseName, qint64 epochMilliseconds) {
    return baseName + QLatin1Char('_') + QString::number(epochMilliseconds) + QStringLiteral(".xlsx");
}

QCoro::Task<std::optional<QString>> XlsExporter::exportAndSave(QString baseName, QStringList headers,
                                                               const AppLocalizations& l10n,
                                                               std::vector<ExportRow> rows,
                                                               QString sheetName) {
    // Building comes before asking, so a table that cannot be built throws before any dialog
    // opens.
    const QByteArray bytes = build(headers, rows, sheetName);
    const QString suggested = fileName(baseName, QDateTime::currentMSecsSinceEpoch());
    const QString dialogTitle = l10n.saveExcelDialogTitle();
    const std::optional<QString> path = co_await m_chooser.chooseSaveLocation(dialogTitle, suggested);
    if (path)
        writeExportFile(*path, bytes);
    co_return path;
}

} // namespace brixo
