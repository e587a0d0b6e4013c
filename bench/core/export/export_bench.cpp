// The table exporters on 10,000 rows of 9 columns (texts, reals, dates and yes/no values): the PDF's time,
// pages and peak memory; the workbook against bare libxlsxwriter calls writing the same cells to a file;
// the CSV text against a bare concatenation of the same texts.
#include "core/export/csv_exporter.h"
#include "core/export/pdf_exporter.h"
#include "core/export/xls_exporter.h"
#include "support/bench_main.h"
#include "support/peak_memory.h"
#include "support/smoke_run.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace brixo {
namespace {

// 500 on a smoke run.
const int kRows = bench::fixtureSize(10000, 500);

// The order is that of the fields in rows(): three texts, two reals, two dates and two yes/no
// values.
const QStringList& headers() {
    static const QStringList names{"Nombre", "Categoría", "Código", "Precio", "Coste",
                                   "Alta",   "Cambio",    "Activo", "Visible"};
    return names;
}

// Built once, on the first call, and then shared by the benchmarks, which call it before their
// timed loops. The values depend only on the index: row 400 holds "Producto 400", "P-000400",
// 10.5, 5.25 (400 % 7 is 1), 1 January 2026 at 15:40 (400 minutes after 9:00), 5 February at 9:00
// (400 % 365 is 35 days), true and false.
const std::vector<ExportRow>& rows() {
    static const std::vector<ExportRow> table = [] {
        std::vector<ExportRow> made;
        made.reserve(kRows);
        const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
        for (int index = 0; index < kRows; ++index) {
            made.push_back({QStringLiteral("Producto %1").arg(index), QStringLiteral("Bebidas, frías"),
                            QStringLiteral("P-%1").arg(index, 6, 10, QLatin1Char('0')), 10.5 + index % 100,
                            4.25 + index % 7, start.addSecs(index * 60), start.addDays(index % 365),
                            index % 2 == 0, index % 3 == 0});
        }
        return made;
    }();
    return table;
}

using bench::peakMiB;
using bench::resetPeak;

// The memory figure is the largest rise of one build over the peak read just before it, so what
// the process already held is left out: 80 MiB before and 110 after would count as 30. The page
// count and the size come from the PDF of the last iteration.
void BM_PdfBuild(benchmark::State& state) {
    const auto& table = rows();
    double peak = 0;
    QByteArray pdf;
    for (auto _ : state) {
        resetPeak();
        const double baseline = peakMiB();
        pdf = PdfExporter::build(headers(), table, QStringLiteral("Productos"), QStringLiteral("Todos"));
        peak = std::max(peak, peakMiB() - baseline);
    }
    // The lookahead keeps the page tree's "/Type /Pages" out of the count. Latin-1 turns each byte
    // into one character, so the binary parts of the PDF cannot upset the conversion.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    state.counters["pages"] = double(QString::fromLatin1(pdf).count(page));
    state.counters["peak_added_MiB"] = peak;
    state.counters["MiB_written"] = double(pdf.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PdfBuild)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

void BM_XlsBuild(benchmark::State& state) {
    const auto& table = rows();
    for (auto _ : state)
        benchmark::DoNotOptimize(XlsExporter::build(headers(), table).size());
}
BENCHMARK(BM_XlsBuild)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

// A workbook cell holds no time zone, so the moment is first turned into local time. The
// milliseconds go into the fraction of the seconds: 5 s and 250 ms become 5.25.
lxw_datetime excelMoment(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    return {local.date().year(), local.date().month(),  local.date().day(),
            local.time().hour(), local.time().minute(), local.time().second() + local.time().msec() / 1000.0};
}

// The same cells through libxlsxwriter's own calls, written to a file and read back as the exporter does.
void BM_XlsBareLibrary(benchmark::State& state) {
    const auto& table = rows();
    QTemporaryDir folder;
    // Each iteration writes to this same path, and the folder is removed with its content when the
    // benchmark returns.
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("bare.xlsx")));
    for (auto _ : state) {
        lxw_workbook* workbook = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Datos");
        lxw_format* bold = workbook_add_format(workbook);
        format_set_bold(bold);
        format_set_font_color(bold, LXW_COLOR_BLACK);
        // The workbook stores a date as a plain number; without a date format on the cell, that
        // number is what would be shown.
        lxw_format* date = workbook_add_format(workbook);
        format_set_num_format_index(date, 14);
        for (int column = 0; column < headers().size(); ++column)
            worksheet_write_string(sheet, 0, lxw_col_t(column), headers()[column].toUtf8().constData(), bold);
        // Sheet row 0 holds the headers, so table row 0 goes to sheet row 1.
        for (std::size_t index = 0; index < table.size(); ++index) {
            const auto& row = table[index];
            const auto line = lxw_row_t(index + 1);
            // The column groups here and below follow the types set in rows(). If a field there
            // changes its type or place, std::get throws std::bad_variant_access.
            for (lxw_col_t column : {0, 1, 2})
                worksheet_write_string(sheet, line, column,
                                       std::get<QString>(row[column]).toUtf8().constData(), nullptr);
            for (lxw_col_t column : {3, 4})
                worksheet_write_number(sheet, line, column, std::get<double>(row[column]), nullptr);
            for (lxw_col_t column : {5, 6}) {
                lxw_datetime moment = excelMoment(std::get<QDateTime>(row[column]));
                worksheet_write_datetime(sheet, line, column, &moment, date);
            }
            // Yes/no values are written as the texts "true" and "false", not as the workbook's
            // boolean cells.
            for (lxw_col_t column : {7, 8})
                worksheet_write_string(sheet, line, column, std::get<bool>(row[column]) ? "true" : "false",
                                       nullptr);
        }
        // Closing is what assembles and writes the file, so it has to come before the reading. It
        // also frees the workbook with its sheet and formats, whose pointers must not be used
        // afterwards.
        workbook_close(workbook);
        QFile file(QString::fromLocal8Bit(path));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll().size());
    }
}
BENCHMARK(BM_XlsBareLibrary)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

void BM_CsvExportTable(benchmark::State& state) {
    const auto& table = rows();
    for (auto _ : state)
        benchmark::DoNotOptimize(CsvExporter::exportTable(headers(), table).size());
}
BENCHMARK(BM_CsvExportTable)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

// The same field texts, already quoted where they must be, joined by bare concatenation.
void BM_CsvBareConcatenation(benchmark::State& state) {
    // The headers are the first line. Every value is turned into text here, before the timed loop,
    // so that only the joining is measured.
    std::vector<QStringList> texts{headers()};
    for (const auto& row : rows()) {
        QStringList fields;
        for (const auto& value : row)
            fields.append(CsvExporter::plainText(value));
        // The category is the one field whose text needs quotes.
        fields[1] = QStringLiteral("\"Bebidas, frías\"");
        texts.push_back(fields);
    }
    for (auto _ : state) {
        QString out;
        // Separators go before each line and each field except the first, so none trails: 501
        // lines take 500 line breaks, and nine fields take eight commas.
        for (std::size_t index = 0; index < texts.size(); ++index) {
            if (index > 0)
                out += QStringLiteral("\r\n");
            const QStringList& fields = texts[index];
            for (qsizetype column = 0; column < fields.size(); ++column) {
                if (column > 0)
                    out += QLatin1Char(',');
                out += fields[column];
            }
        }
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_CsvBareConcatenation)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

} // namespace
} // namespace brixo

// As the application starts: without the time zone read once, every moment turned into a local time looks at
// /etc/localtime again, a cost the application does not pay.
int main(int argc, char** argv) {
    // The platform is chosen when the application object is built, so the variable has to be set
    // before that. A value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return brixo::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
