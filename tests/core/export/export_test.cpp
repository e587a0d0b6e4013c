/*
 * Tests the PDF, Excel and CSV exporters and the object that asks where to save a file. The first
 * tests call the builders directly and compare their bytes or text with expected values. Later
 * ones run exportAndSave with a FixedChooser in place of the dialog: the exporter asks it for a
 * location, then writes there, gives back no path after a cancel, or throws when the write fails.
 * The last test plays the dialog itself and answers SaveFileRequests from inside its own signal.
 */
#include "core/export/csv_exporter.h"
#include "core/export/pdf_exporter.h"
#include "core/export/save_file_chooser.h"
#include "core/export/save_file_requests.h"
#include "core/export/xls_exporter.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "xlsx_reader.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <qcoro/qcorotask.h>

namespace brixo {
namespace {

using test::readFirstSheet;

const AppLocalizations& spanish() {
    return l10nForLanguage(AppLanguage::es);
}

// Answers every request with one location (none: the user cancels) and remembers what it was asked.
class FixedChooser : public SaveFileChooser {
public:
    explicit FixedChooser(std::optional<QString> answer)
        : m_answer(std::move(answer)) {}

    // The parameters are taken by value, so the coroutine frame owns them. They hide the members
    // of the same names, hence this->. A second request overwrites the first one's texts.
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString title, QString suggestedName) override {
        this->title = title;
        this->suggestedName = suggestedName;
        co_return m_answer;
    }

    QString title;
    QString suggestedName;

private:
    std::optional<QString> m_answer;
};

// Counts page objects in the raw PDF. The lookahead skips "/Type /Pages", the node of the page
// tree, which would add one too many. Latin-1 turns each byte into one character, so binary
// streams cannot upset the decoding. The count relies on page dictionaries being written
// uncompressed.
int pageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}

// A file that cannot be opened gives the same empty array as an empty file, so the checks on its
// content fail instead of the helper.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportTest : public testing::Test {
protected:
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so all of
    // them are static. The application has to exist before the PDF tests lay out text with fonts.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "export_test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty folder,
    // which is removed afterwards.
    QTemporaryDir folder;
};

TEST_F(ExportTest, PdfCellsReadAsTheTableShowsThem) {
    const QDateTime moment(QDate(2024, 3, 5), QTime(23, 30));
    // Whole numbers get two decimals too, thousands are not grouped, and a moment shows its date
    // alone: 23:30 on 5 March stays "05/03/2024".
    const std::vector<std::pair<ExportValue, QString>> cases{
        {std::monostate{}, ""}, {qint64(3), "3.00"}, {2.5, "2.50"},          {1234567.891, "1234567.89"},
        {true, "Sí"},           {false, "No"},       {moment, "05/03/2024"}, {QString("Café"), "Café"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(PdfExporter::cellText(value), text) << text.toStdString();
}

TEST_F(ExportTest, PdfFileNameKeepsOnlyTheSafePartOfTheSubtitle) {
    const QDate today(2024, 3, 5);
    // In "Estado: listo  Área: Cocina" the colons and the Á are dropped and the double space
    // becomes one underscore, giving "Estado_listo_rea_Cocina". When nothing is left, as with
    // "?!:|", the name ends after the date without a trailing underscore.
    const std::vector<std::pair<std::optional<QString>, QString>> cases{
        {std::nullopt, "comandas_2024-03-05.pdf"},
        {QString("Sin filtros aplicados"), "comandas_2024-03-05.pdf"},
        {QString("?!:|"), "comandas_2024-03-05.pdf"},
        {QString("Estado: listo  Área: Cocina"), "comandas_2024-03-05_Estado_listo_rea_Cocina.pdf"},
        {QString("a__b - c"), "comandas_2024-03-05_a_b_-_c.pdf"},
    };
    for (const auto& [subtitle, name] : cases)
        EXPECT_EQ(PdfExporter::fileName("comandas", today, subtitle, spanish()), name) << name.toStdString();
    // The no-filters text is the one of the language passed.
    EXPECT_EQ(
        PdfExporter::fileName("x", today, QString("No filters applied"), l10nForLanguage(AppLanguage::en)),
        "x_2024-03-05.pdf");
}

TEST_F(ExportTest, PdfTableContinuesOverPages) {
    const QStringList headers{"Nombre", "Stock", "Activo"};
    std::vector<ExportRow> many;
    for (int index = 0; index < 150; ++index)
        many.push_back({QString("Producto %1").arg(index), qint64(index), index % 2 == 0});
    const std::vector<ExportRow> few(many.begin(), many.begin() + 3);
    // A table without rows still gives one page, not an empty document.
    const std::vector<std::pair<std::vector<ExportRow>, int>> cases{{{}, 1}, {few, 1}};
    for (const auto& [rows, pages] : cases) {
        const QByteArray pdf = PdfExporter::build(headers, rows, "Productos", std::nullopt);
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_EQ(pageCount(pdf), pages) << rows.size();
    }
    const int pages =
        pageCount(PdfExporter::build(headers, many, "Productos", QString("Sin filtros aplicados")));
    // A range, so that small changes in row height do not break the test: 3 to 8 pages for 150
    // rows means about 19 to 50 rows a page on average.
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 8);
}

TEST_F(ExportTest, XlsxCellsAreTypedUnderABoldHeaderRow) {
    const QDateTime moment(QDate(2024, 3, 5), QTime(12, 0));
    // The second row has five values under three headers. The surplus ones must still be written,
    // in columns D and E. No sheet name is passed, so the default one is expected below.
    const QByteArray bytes = XlsExporter::build(
        {"Nombre", "Stock", "Activo"},
        {{QString("Café"), qint64(5), true}, {std::monostate{}, 2.25, false, moment, QString("extra")}});
    const auto sheet = readFirstSheet(bytes);
    EXPECT_EQ(sheet.name, "Datos");
    for (const QString reference : {"A1", "B1", "C1"}) {
        ASSERT_TRUE(sheet.cells.contains(reference)) << reference.toStdString();
        // A cell only carries a style index; whether it is bold, and its colour and number format,
        // are looked up in the sheet's own tables.
        EXPECT_TRUE(sheet.bold.value(sheet.cells[reference].style)) << reference.toStdString();
        EXPECT_EQ(sheet.fontColour.value(sheet.cells[reference].style), "FF000000")
            << reference.toStdString();
    }
    EXPECT_EQ(sheet.cells["A1"].value, "Nombre");
    // Booleans come out as text cells, "true" and "false", while both integers and reals are
    // numeric cells.
    const std::vector<std::tuple<QString, QString, QString>> cells{
        {"A2", "s", "Café"}, {"B2", "n", "5"},     {"C2", "s", "true"},
        {"B3", "n", "2.25"}, {"C3", "s", "false"}, {"E3", "s", "extra"},
    };
    for (const auto& [reference, type, value] : cells) {
        const auto cell = sheet.cells.value(reference);
        EXPECT_EQ(cell.type, type) << reference.toStdString();
        EXPECT_EQ(cell.value, value) << reference.toStdString();
        EXPECT_FALSE(sheet.bold.value(cell.style)) << reference.toStdString();
    }
    // None leaves the cell empty; a moment is an Excel serial date shown in the short date format.
    EXPECT_TRUE(sheet.cells.value("A3").value.isEmpty());
    const auto date = sheet.cells.value("D3");
    EXPECT_EQ(date.type, "n");
    // Day 45356 is 5 March 2024 and the half is noon, so the time survives in the value although
    // the format shows the date only.
    EXPECT_DOUBLE_EQ(date.value.toDouble(), 45356.5);
    EXPECT_EQ(sheet.numberFormat.value(date.style), 14);
}

TEST_F(ExportTest, XlsxWithoutRowsHoldsTheHeaderRowOnly) {
    const auto sheet = readFirstSheet(XlsExporter::build({"ID", "Nombre"}, {}, "Ventas"));
    EXPECT_EQ(sheet.name, "Ventas");
    // The whole list of cells is compared, so a stray empty cell below the headers would fail as
    // well.
    EXPECT_EQ(sheet.cells.keys(), QList<QString>({"A1", "B1"}));
    // Excel does not allow a slash in a sheet name; the builder throws instead of returning a
    // workbook.
    EXPECT_THROW((void)XlsExporter::build({"ID"}, {}, "a/b"), std::runtime_error);
}

TEST_F(ExportTest, CsvQuotesOnlyTheFieldsThatNeedIt) {
    // A comma, a quote, a CR or LF, or a space at either end puts a field in quotes, and quotes
    // inside it are doubled. An empty value leaves nothing after its comma. CRLF stands between
    // records and not after the last one, so a table without rows is just its header line.
    const QString csv =
        CsvExporter::exportTable({"Nombre", "Nota"}, {{QString("Café, solo"), QString("dice \"hola\"")},
                                                      {QString(" sangría"), std::monostate{}},
                                                      {qint64(5), 10.0},
                                                      {12.5, true},
                                                      {QString("a\nb"), QString("fin ")},
                                                      {QString("a\rb"), QString("c")}});
    EXPECT_EQ(csv, "Nombre,Nota\r\n"
                   "\"Café, solo\",\"dice \"\"hola\"\"\"\r\n"
                   "\" sangría\",\r\n"
                   "5,10.0\r\n"
                   "12.5,true\r\n"
                   "\"a\nb\",\"fin \"\r\n"
                   "\"a\rb\",c");
    EXPECT_EQ(CsvExporter::exportTable({"ID"}, {}), "ID");
}

// Numbers and moments are written digit by digit: their texts stay those of QString::number's shortest form
// and of "yyyy-MM-dd HH:mm:ss.zzz" in local time, at the edges of both forms too.
TEST_F(ExportTest, CsvNumbersAndMomentsKeepTheirTexts) {
    struct Case {
        ExportValue value;
        // Null when the text depends on the machine's time zone; the loop then works it out.
        const char* text;
    };
    // Every part is shorter than its field, so a missing leading zero shows at once.
    const QTime nine(9, 5, 7, 45);
    // The shorter of the plain and exponent forms wins, and the plain one on a tie: 100000 has six
    // characters against five in "1e+05", but 0.000123 and 1.23e-04 both have eight. Whole numbers
    // in plain form then get ".0". From 2^46 on, doubles lie 1/64 apart, so 70368744177664.01 is
    // stored as .015625 and reads ".02". The long integer is -(2^53 + 1), which a double cannot
    // hold, so it must not pass through one.
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {-3.25, "-3.25"},
        {1234567.0, "1234567.0"},
        {100000.0, "1e+05"},
        {120000.0, "120000.0"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {0.000123, "0.000123"},
        {1e21, "1e+21"},
        {1e-300, "1e-300"},
        {0.1 + 0.2, "0.30000000000000004"},
        // Hundredths are read straight off the number below 2^46; from there on the general form decides.
        {99.99, "99.99"},
        {1e13, "1e+13"},
        {70368744177663.99, "70368744177663.99"},
        {70368744177664.01, "70368744177664.02"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {qint64(-9007199254740993), "-9007199254740993"},
        {QDateTime(QDate(2026, 3, 5), nine), "2026-03-05 09:05:07.045"},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), "2024-02-29 23:59:59.999"},
        {QDateTime(QDate(1, 1, 1), nine), "0001-01-01 09:05:07.045"},
        {QDateTime(QDate(9999, 12, 31), nine), "9999-12-31 09:05:07.045"},
        {QDateTime(QDate(10000, 1, 1), nine), "10000-01-01 09:05:07.045"},
        {QDateTime(QDate(2026, 3, 5), nine, Qt::UTC), nullptr},
    };
    for (const Case& c : cases) {
        const QString expected = c.text ? QString::fromUtf8(c.text)
                                        : std::get<QDateTime>(c.value).toLocalTime().toString(
                                              QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        EXPECT_EQ(CsvExporter::plainText(c.value), expected);
        // None of these texts needs quotes, so the table must hold exactly what plainText gives.
        EXPECT_EQ(CsvExporter::exportTable({"A"}, {{c.value}}), QStringLiteral("A\r\n") + expected);
    }
}

TEST_F(ExportTest, ExportsWriteWhereTheChooserSaysAndNothingWhenCancelled) {
    const QString path = folder.filePath("chosen.xlsx");
    FixedChooser chooser(path);
    XlsExporter xls(chooser);
    // waitFor runs an event loop until the task ends, which lets a plain test function use a
    // coroutine.
    const auto written = QCoro::waitFor(xls.exportAndSave("productos", {"ID"}, spanish(), {{QString("p1")}}));
    EXPECT_EQ(written, path);
    EXPECT_EQ(chooser.title, "Guardar archivo Excel");
    // The digits are not known in advance, so only the shape of the name is checked.
    EXPECT_TRUE(QRegularExpression("^productos_\\d{13}\\.xlsx$").match(chooser.suggestedName).hasMatch())
        << chooser.suggestedName.toStdString();
    EXPECT_EQ(readFirstSheet(fileBytes(path)).cells.value("A2").value, "p1");

    // A file that was there is replaced by the export the dialog confirmed.
    const QString pdfPath = folder.filePath("chosen.pdf");
    // Old content is put in place first: the file must begin with the PDF signature afterwards, so
    // the export may not append to it.
    QFile old(pdfPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    FixedChooser pdfChooser(pdfPath);
    PdfExporter pdf(pdfChooser);
    const auto pdfWritten = QCoro::waitFor(
        pdf.exportAndSave("ingredientes", {"ID"}, spanish(), {}, "Ingredientes", QString("Hoy")));
    EXPECT_EQ(pdfWritten, pdfPath);
    EXPECT_EQ(pdfChooser.title, "Guardar archivo PDF");
    EXPECT_EQ(pdfChooser.suggestedName,
              "ingredientes_" + QDate::currentDate().toString(Qt::ISODate) + "_Hoy.pdf");
    EXPECT_TRUE(fileBytes(pdfPath).startsWith("%PDF-"));

    FixedChooser cancelling(std::nullopt);
    PdfExporter cancelled(cancelling);
    EXPECT_EQ(QCoro::waitFor(cancelled.exportAndSave("x", {"ID"}, spanish(), {}, "X")), std::nullopt);
    // The two files are chosen.xlsx and chosen.pdf; the cancelled export must not have added a
    // third.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// Turns a failed export into its message, and gives an empty string when nothing was thrown. The
// exception comes out at the co_await, so the try block has to surround that line.
QCoro::Task<QString> exportFailure(SaveFileChooser& chooser) {
    try {
        XlsExporter xls(chooser);
        const QString base = QStringLiteral("x");
        const QStringList headers{QStringLiteral("ID")};
        co_await xls.exportAndSave(base, headers, spanish(), {});
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

TEST_F(ExportTest, AFailedWriteReachesTheCaller) {
    // The parent folders do not exist in the fresh temporary folder, so the file cannot be opened
    // for writing.
    FixedChooser chooser(folder.filePath("missing/folder/x.xlsx"));
    EXPECT_TRUE(QCoro::waitFor(exportFailure(chooser)).startsWith("cannot write")) << "no error raised";
}

TEST_F(ExportTest, DialogAnswersEndOnlyTheirOwnRequest) {
    SaveFileRequests requests;
    std::vector<std::tuple<int, QString, QString>> asked;
    // The slot answers while the signal is still being emitted, so the answer arrives before
    // chooseSaveLocation has returned to its caller. Requests count from 1. During the second one,
    // the answer for request 1 comes first; if it were accepted, the result would be
    // /tmp/stale.pdf. An empty URL means a cancel.
    QObject::connect(&requests, &SaveFileRequests::requested,
                     [&](int request, const QString& title, const QUrl& file) {
                         // Only the file name is kept, as the proposed folder depends on the
                         // machine.
                         asked.emplace_back(request, title, file.fileName());
                         // A stale answer of an earlier dialog first, then this request's own, at once.
                         requests.answer(request - 1, QUrl::fromLocalFile("/tmp/stale.pdf"));
                         requests.answer(request, request == 1 ? QUrl() : QUrl::fromLocalFile("/tmp/b.pdf"));
                     });
    EXPECT_EQ(QCoro::waitFor(requests.chooseSaveLocation("Guardar", "a.pdf")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(requests.chooseSaveLocation("Guardar", "b.pdf")), QString("/tmp/b.pdf"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_tuple(1, QString("Guardar"), QString("a.pdf")));
    EXPECT_EQ(std::get<2>(asked[1]), "b.pdf");
}

} // namespace
} // namespace brixo
