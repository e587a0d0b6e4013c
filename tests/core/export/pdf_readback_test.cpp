// The exported PDFs as an independent reader sees them: poppler's pdfinfo, pdftotext, pdffonts and pdftoppm.
#include "core/export/pdf_exporter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Points. These must agree with the page and margins PdfExporter draws with, because the column
// and divider helpers work out positions from them: the table is 595 - 2 * 32 = 531 wide.
constexpr double kPageWidth = 595;
constexpr double kMargin = 32;

// Heights grow downwards, so a smaller yMin is higher on the page.
struct Word {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
using Page = QList<Word>;

// One written document and the poppler tools run over it.
class PdfReader {
public:
    // The file closes when the constructor ends, so the tools read complete content. If it could
    // not be opened, the first tool run reports the failure.
    explicit PdfReader(const QByteArray& pdf) {
        QFile file(m_folder.filePath(QStringLiteral("table.pdf")));
        if (file.open(QIODevice::WriteOnly))
            file.write(pdf);
    }

    [[nodiscard]] QString run(const QString& program, QStringList arguments) const {
        QProcess process;
        arguments.append(path());
        // Without "-" as its output, pdftotext would write a text file beside the PDF and leave
        // standard output empty.
        if (program == u"pdftotext")
            arguments.append(QStringLiteral("-"));
        process.start(program, arguments);
        // Also false when the program could not be started, for example because poppler is not
        // installed. ADD_FAILURE does not stop the test, so callers go on with whatever output
        // there is.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            ADD_FAILURE() << program.toStdString()
                          << " failed: " << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    [[nodiscard]] QString info(const QString& field) const {
        // The multiline option lets ^ and $ match at each line of the output. The field goes into
        // the pattern as it is, so it must not hold regex characters. An unknown field gives an
        // empty string.
        const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                      QRegularExpression::MultilineOption);
        return line.match(run(QStringLiteral("pdfinfo"), {})).captured(1).trimmed();
    }

    [[nodiscard]] QString text() const { return run(QStringLiteral("pdftotext"), {}); }

    // The words of every page with their boxes in points from the page's top-left corner.
    [[nodiscard]] QList<Page> pages() const {
        static const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        QList<Page> pages;
        const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox")});
        // The piece before the first "<page " is the document's head, so it is skipped. A page
        // without words still adds an empty entry, which keeps list index and page number in step.
        for (const QString& pageHtml : html.split(QStringLiteral("<page ")).mid(1)) {
            Page page;
            for (const auto& match : word.globalMatch(pageHtml)) {
                // The values follow the order of Word's fields, so the text, which is the fifth
                // capture, comes first.
                page.append({unescaped(match.captured(5)), match.captured(1).toDouble(),
                             match.captured(2).toDouble(), match.captured(3).toDouble(),
                             match.captured(4).toDouble()});
            }
            pages.append(page);
        }
        return pages;
    }

    // The "emb" column of every font pdffonts lists.
    [[nodiscard]] QStringList fontsEmbedded() const {
        const QStringList lines =
            run(QStringLiteral("pdffonts"), {}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList embedded;
        if (lines.size() < 2)
            return embedded;
        // pdffonts prints aligned columns under two heading lines, the names and a row of dashes.
        // The position of "emb" in the first one tells where to cut the three characters of "yes"
        // or "no" from each font's line.
        const qsizetype column = lines.first().indexOf(QStringLiteral("emb"));
        for (const QString& line : lines.mid(2))
            embedded.append(line.mid(column, 3).trimmed());
        return embedded;
    }

    // The page drawn in grey at one pixel per point.
    [[nodiscard]] QImage image(int page) const {
        const QString base = m_folder.filePath(QStringLiteral("page"));
        QProcess process;
        // At 72 dpi one pixel is one point, so word boxes can be used as pixel positions. Pages
        // count from 1 here. With -singlefile the output is named page.pgm without a page number,
        // which is the name loaded below; if it cannot be read, the image is null.
        process.start(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"),
                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), QStringLiteral("-singlefile"), path(), base});
        process.waitForFinished(30000);
        return QImage(base + QStringLiteral(".pgm"));
    }

private:
    [[nodiscard]] QString path() const { return m_folder.filePath(QStringLiteral("table.pdf")); }

    // The ampersand goes last. Text written as "&lt;" in the document arrives as "&amp;lt;";
    // replacing &amp; first would turn it into "<".
    static QString unescaped(QString text) {
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }

    QTemporaryDir m_folder;
};

int countWord(const Page& page, const QString& text) {
    return int(
        std::count_if(page.cbegin(), page.cend(), [&](const Word& word) { return word.text == text; }));
}

// The pointer leads into the page's own list, so it is valid only while that page lives unchanged.
// Null when no word matches exactly.
const Word* findWord(const Page& page, const QString& text) {
    const auto found =
        std::find_if(page.cbegin(), page.cend(), [&](const Word& word) { return word.text == text; });
    return found == page.cend() ? nullptr : &*found;
}

// The left and right edges of a column of a table with this many columns.
std::pair<double, double> columnEdges(int column, int columns) {
    // Columns share the width equally. Of three, each is 531 / 3 = 177 wide, so column 1 runs from
    // 209 to 386.
    const double width = (kPageWidth - 2 * kMargin) / columns;
    return {kMargin + column * width, kMargin + (column + 1) * width};
}

// Whether a dark line runs across the table's width somewhere between these heights.
bool dividerBetween(const QImage& image, double top, double bottom) {
    for (int y = int(top); y <= int(bottom) && y < image.height(); ++y) {
        int dark = 0;
        // Four points are left out at each end, so x runs over 523 pixels, from 36 to 558. More
        // than 477.9 of them must be dark, which a solid rule reaches and a line of text with its
        // gaps does not. A null image has no height and gives false.
        for (int x = int(kMargin) + 4; x < int(kPageWidth - kMargin) - 4; ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        if (dark > (kPageWidth - 2 * kMargin) * 0.9)
            return true;
    }
    return false;
}

class PdfReadBackTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "export_test";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so one that already exists is kept.
        if (QGuiApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
    }
};

TEST_F(PdfReadBackTest, ALongTableRunsOverA4PagesEachOpeningWithTheTitleBlock) {
    std::vector<ExportRow> rows;
    for (int index = 0; index < 300; ++index)
        rows.push_back({QString("Producto%1").arg(index), qint64(index), index % 2 == 0});
    const PdfReader pdf(
        PdfExporter::build({"Nombre", "Existencias", "Activo"}, rows, "Inventario", QString("Filtrado")));
    // Only the start is compared, because pdfinfo can add the paper's name after the size.
    EXPECT_TRUE(pdf.info("Page size").startsWith("595 x 842 pts")) << pdf.info("Page size").toStdString();
    const QList<Page> pages = pdf.pages();
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pdf.info("Pages").toInt(), pages.size());
    int rowsSeen = 0;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        SCOPED_TRACE(index + 1);
        const Page& page = pages[index];
        // Title, subtitle and first cell are read by index below. The third word is the header
        // "Nombre" on the first page and a data cell on the later ones.
        ASSERT_GE(page.size(), 3);
        EXPECT_EQ(page[0].text, "Inventario");
        EXPECT_EQ(page[1].text, "Filtrado");
        // One point of overlap is allowed, as the word boxes include the font's full line height.
        EXPECT_GT(page[1].yMin, page[0].yMax - 1);
        const Word& firstCell = page[2];
        EXPECT_GT(firstCell.yMin, page[1].yMax);
        EXPECT_TRUE(dividerBetween(pdf.image(int(index) + 1), page[1].yMax, firstCell.yMin))
            << "no divider under the subtitle";
        EXPECT_EQ(countWord(page, "Existencias"), index == 0 ? 1 : 0) << "the header row stands once";
        for (const Word& word : page)
            rowsSeen += word.text.startsWith(u"Producto") ? 1 : 0;
    }
    // A row lost or drawn twice at a page break would change this total.
    EXPECT_EQ(rowsSeen, 300);
}

TEST_F(PdfReadBackTest, HeadersWithoutRowsGiveOnePageWithTheHeaderRowAlone) {
    const PdfReader pdf(PdfExporter::build({"Nombre", "Precio"}, {}, "Productos", std::nullopt));
    EXPECT_EQ(pdf.info("Pages"), "1");
    const QList<Page> pages = pdf.pages();
    ASSERT_EQ(pages.size(), 1);
    QStringList words;
    for (const Word& word : pages[0])
        words.append(word.text);
    // The complete word list is compared, so a notice about missing data would fail the test too.
    EXPECT_EQ(words, QStringList({"Productos", "Nombre", "Precio"}));
}

TEST_F(PdfReadBackTest, EachValueReadsAsItsTextInItsOwnColumn) {
    const QStringList headers{"Entero", "Real", "Activo", "Fecha", "Nada"};
    const PdfReader pdf(PdfExporter::build(
        headers, {{qint64(3), 2.5, true, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), std::monostate{}}},
        "Tabla", std::nullopt));
    const QList<Page> pages = pdf.pages();
    ASSERT_EQ(pages.size(), 1);
    // One text fewer than there are headers: the fifth value is empty and is checked on its own
    // below.
    const QStringList expected{"3.00", "2.50", "Sí", "05/03/2026"};
    for (int column = 0; column < expected.size(); ++column) {
        SCOPED_TRACE(expected[column].toStdString());
        const Word* word = findWord(pages[0], expected[column]);
        ASSERT_NE(word, nullptr);
        const auto [left, right] = columnEdges(column, int(headers.size()));
        EXPECT_GE(word->xMin, left);
        EXPECT_LE(word->xMax, right);
    }
    const Word* header = findWord(pages[0], "Nada");
    ASSERT_NE(header, nullptr);
    const double emptyLeft = columnEdges(4, int(headers.size())).first;
    // Of five columns, each 106.2 wide, the last starts at 456.8. Nothing may stand right of that
    // and below the header; the title is above it and does not count.
    for (const Word& word : pages[0])
        EXPECT_FALSE(word.xMin >= emptyLeft && word.yMin > header->yMax)
            << "the empty cell holds " << word.text.toStdString();
}

TEST_F(PdfReadBackTest, RussianJapaneseAndChineseComeBackAsWrittenFromEmbeddedFonts) {
    const PdfReader pdf(PdfExporter::build({"Nombre", "日本語", "中文"},
                                           {{QString("Молоко"), QString("牛乳"), QString("牛奶")}},
                                           "Productos", QString("Все")));
    // Matching text shows that the fonts also carry a way back to Unicode, which drawn glyphs
    // alone would not.
    const QString text = pdf.text();
    for (const QString written : {"Молоко", "牛乳", "牛奶", "日本語", "中文", "Все"})
        EXPECT_TRUE(text.contains(written)) << written.toStdString() << " not in " << text.toStdString();
    const QStringList embedded = pdf.fontsEmbedded();
    EXPECT_GE(embedded.size(), 2) << "a Latin and a CJK font";
    for (const QString& flag : embedded)
        EXPECT_EQ(flag, "yes");
}

TEST_F(PdfReadBackTest, ALongTextWrapsInsideItsCell) {
    QStringList words;
    for (int index = 0; index < 24; ++index)
        words.append(QString("palabra%1").arg(index));
    const PdfReader pdf(PdfExporter::build(
        {"A", "Nota", "C"}, {{QString("x"), words.join(' '), QString("z")}}, "Notas", std::nullopt));
    const QList<Page> pages = pdf.pages();
    ASSERT_EQ(pages.size(), 1);
    const auto [left, right] = columnEdges(1, 3);
    // Words on one line share their top, so the number of distinct rounded tops is the number of
    // lines. Two or more prove that the text wrapped, and the edge checks that it did so inside
    // column 1.
    QSet<int> lines;
    for (const QString& text : words) {
        SCOPED_TRACE(text.toStdString());
        const Word* word = findWord(pages[0], text);
        ASSERT_NE(word, nullptr);
        EXPECT_GE(word->xMin, left);
        EXPECT_LE(word->xMax, right);
        lines.insert(qRound(word->yMin));
    }
    EXPECT_GE(lines.size(), 2);
}

} // namespace
} // namespace brixo
