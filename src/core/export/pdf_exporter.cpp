/*
 * Lays out a title, an optional subtitle and a table on A4 pages and saves the result as a PDF.
 * exportAndSave gets the bytes from build and a suggested name from fileName, then asks for a
 * place and writes the file if one was chosen. build sets up a writer and a painter over a memory
 * buffer and hands them to TablePainter. There title block and rows move one shared vertical
 * position down the page, and a row that does not fit starts a new page.
 */
#include "core/export/pdf_exporter.h"

#include "core/export/save_file_chooser.h"
#include "core/l10n/app_localizations.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <stdexcept>

namespace brixo {
namespace {

constexpr double kMargin = 32;
constexpr double kTitleSize = 14;
constexpr double kTextSize = 9;
constexpr double kSubtitleGap = 4;
constexpr double kDividerGap = 8;
constexpr double kTableGap = 4;
constexpr double kCellPadding = 6;
// Measuring and drawing share these flags; with different ones the text would wrap differently
// from its measured height.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Japanese and Chinese text falls back to this font, which the document embeds with a text map that gives
// the characters back; other CJK fonts map some characters to look-alike radicals.
constexpr auto kCjkFallbackFamily = "Droid Sans Fallback";

QFont sizedFont(double points, bool bold) {
    QFont font;
    font.setFamilies({font.family(), QString::fromLatin1(kCjkFallbackFamily)});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Paints the table page after page; the painter's unit is the point, its origin the top-left margin.
class TablePainter {
public:
    // The viewport is the area inside the margins: A4 is 595 by 842 points, less 32 on each side
    // leaves 531 by 778, so three columns are 177 wide each. Without columns the full width stands
    // in, which avoids a division by zero.
    TablePainter(QPdfWriter& writer, QPainter& painter, const QString& title,
                 const std::optional<QString>& subtitle, int columns)
        : m_writer(writer)
        , m_painter(painter)
        , m_title(title)
        , m_subtitle(subtitle)
        , m_width(painter.viewport().width())
        , m_height(painter.viewport().height())
        , m_columnWidth(columns > 0 ? m_width / columns : m_width)
        , m_columns(columns) {}

    void paint(const QStringList& headers, const std::vector<ExportRow>& rows) {
        paintTitleBlock();
        // Without headers the document ends after the title block, even if there are rows.
        if (m_columns == 0)
            return;
        QStringList texts = headers;
        paintRow(texts, m_bold, true);
        for (const auto& row : rows) {
            texts.clear();
            // The headers set the number of cells: under three headers a row of two values gets an
            // empty third cell, and a fourth value is left out.
            for (int column = 0; column < m_columns; ++column)
                texts.append(std::size_t(column) < row.size()
                                 ? PdfExporter::cellText(row[std::size_t(column)])
                                 : QString());
            paintRow(texts, m_regular, false);
        }
    }

private:
    double textHeight(const QString& text, const QFont& font, double width) const {
        // Measured against the writer, so the height fits the PDF's resolution and not the
        // screen's. The height of 1e6 leaves the text free to wrap to as many lines as the width
        // requires.
        const QFontMetricsF metrics(font, &m_writer);
        return metrics.boundingRect(QRectF(0, 0, width, 1e6), kTextFlags, text).height();
    }

    // Draws at m_y without moving it; the caller adds the returned height.
    double paintText(const QString& text, const QFont& font, const QColor& color) {
        const double height = textHeight(text, font, m_width);
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(QRectF(0, m_y, m_width, height), kTextFlags, text);
        return height;
    }

    void paintTitleBlock() {
        m_y = 0;
        m_y += paintText(m_title, sizedFont(kTitleSize, true), Qt::black);
        if (m_subtitle) {
            m_y += kSubtitleGap;
            m_y += paintText(*m_subtitle, m_regular, QColor::fromRgbF(0.4f, 0.4f, 0.4f));
        }
        m_y += kDividerGap;
        m_painter.setPen(QPen(Qt::black, 0.5));
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        m_y += kTableGap;
        // The first row of a page starts here; paintRow compares m_y with it to tell whether the
        // page already holds a row.
        m_pageTop = m_y;
    }

    void paintRow(const QStringList& texts, const QFont& font, bool header) {
        // The same padding is taken off the cell when its text is drawn, so both widths must
        // change together.
        const double inner = m_columnWidth - 2 * kCellPadding;
        double height = 0;
        for (const auto& text : texts)
            height = std::max(height, textHeight(text, font, inner));
        // The tallest text sets the row: 22 points of text make a row of 34. On a page 778 high it
        // still fits at 744, while at 750 it would reach 784 and moves to the next page.
        height += 2 * kCellPadding;
        // A row taller than a page is cut at the page's end rather than pushed on forever.
        if (m_y + height > m_height && m_y > m_pageTop) {
            if (!m_writer.newPage())
                throw std::runtime_error("cannot start a new PDF page");
            // Sets m_y back to just below the repeated title block, where the waiting row is then
            // drawn. The column headers are not repeated.
            paintTitleBlock();
        }
        // Set after the possible page break, because paintTitleBlock leaves its own font on the
        // painter.
        m_painter.setFont(font);
        for (int column = 0; column < m_columns; ++column) {
            const QRectF cell(column * m_columnWidth, m_y, m_columnWidth, height);
            // The fill comes first, or it would cover the border and the text.
            if (header)
                m_painter.fillRect(cell, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
            m_painter.setPen(QPen(Qt::black, 0.5));
            m_painter.drawRect(cell);
            m_painter.setPen(Qt::black);
            m_painter.drawText(cell.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding),
                               kTextFlags, texts.value(column));
        }
        m_y += height;
    }

    // The first four members are references, so the caller's objects must live until paint
    // returns.
    QPdfWriter& m_writer;
    QPainter& m_painter;
    const QString& m_title;
    const std::optional<QString>& m_subtitle;
    const double m_width;
    const double m_height;
    const double m_columnWidth;
    const int m_columns;
    const QFont m_regular = sizedFont(kTextSize, false);
    const QFont m_bold = sizedFont(kTextSize, true);
    double m_y = 0;
    double m_pageTop = 0;
};

// Reduces a subtitle to ASCII letters, digits, hyphens and underscores for use in a file name:
// "Año: 2024 / Caja-1" becomes "Ao_2024_Caja-1".
QString cleanedSubtitle(const QString& subtitle) {
    QString kept;
    for (const QChar c : subtitle) {
        const bool asciiWord = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
        if (asciiWord || c == QLatin1Char('-') || c.isSpace())
            kept.append(c);
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression underscores(QStringLiteral("_+"));
    kept.replace(spaces, QStringLiteral("_"));
    // Joins underscores from the text with those made from spaces: "a _ b" is "a___b" at this
    // point and ends as "a_b".
    kept.replace(underscores, QStringLiteral("_"));
    return kept;
}

} // namespace

QString PdfExporter::cellText(const ExportValue& value) {
    struct Visitor {
        QString operator()(std::monostate) const { return {}; }
        // Whole numbers get two decimals as well, so 5 reads "5.00".
        QString operator()(qint64 number) const { return QString::number(double(number), 'f', 2); }
        QString operator()(double number) const { return QString::number(number, 'f', 2); }
        QString operator()(bool yes) const { return yes ? QStringLiteral("Sí") : QStringLiteral("No"); }
        QString operator()(const QDateTime& moment) const {
            // The day is taken in local time, so a moment near midnight UTC can show the
            // neighbouring day. 5 March 2024 reads "05/03/2024".
            const QDate date = moment.toLocalTime().date();
            return QStringLiteral("%1/%2/%3")
                .arg(date.day(), 2, 10, QLatin1Char('0'))
                .arg(date.month(), 2, 10, QLatin1Char('0'))
                .arg(date.year());
        }
        QString operator()(const QString& text) const { return text; }
    };
    return std::visit(Visitor{}, value);
}

QString PdfExporter::fileName(const QString& baseName, const QDate& today,
                              const std::optional<QString>& subtitle, const AppLocalizations& l10n) {
    QString name = baseName + QLatin1Char('_') + today.toString(Qt::ISODate);
    // The "no filters" text adds nothing to the name. It is recognised by comparison, so the
    // subtitle must come from the same language as l10n.
    if (subtitle && *subtitle != l10n.noFiltersApplied()) {
        const QString cleaned = cleanedSubtitle(*subtitle);
        // A subtitle made up of dropped characters leaves nothing, and the name then gets no
        // trailing underscore.
        if (!cleaned.isEmpty())
            name += QLatin1Char('_') + cleaned;
    }
    return name + QStringLiteral(".pdf");
}

QByteArray PdfExporter::build(const QStringList& headers, const std::vector<ExportRow>& rows,
                              const QString& title, const std::optional<QString>& subtitle) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, which the sizes above rely on.
        writer.setResolution(72);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Brixo"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
        QPainter painter(&writer);
        // The constructor reports no failure itself; an inactive painter is the sign that it could
        // not begin.
        if (!painter.isActive())
            throw std::runtime_error("cannot start the PDF document");
        TablePainter(writer, painter, title, subtitle, int(headers.size())).paint(headers, rows);
        // Ending the painter completes the document, and the scope closes the writer before bytes
        // is returned.
        painter.end();
    }
    return bytes;
}

// The coroutine keeps its own copies of the values passed in, but l10n is a reference, so it is
// read just before the co_await and not after it.
QCoro::Task<std::optional<QString>> PdfExporter::exportAndSave(QString baseName, QStringList headers,
                                                               const AppLocalizations& l10n,
                                                               std::vector<ExportRow> rows, QString title,
                                                               std::optional<QString> subtitle) {
    // Built before the question, so a failure here throws without a dialog having opened.
    const QByteArray bytes = build(headers, rows, title, subtitle);
    const QString suggested = fileName(baseName, QDate::currentDate(), subtitle, l10n);
    const QString dialogTitle = l10n.sGuardarArchivoPdf();
    const std::optional<QString> path = co_await m_chooser.chooseSaveLocation(dialogTitle, suggested);
    // Without a path nothing is written, and the caller gets the empty optional back.
    if (path)
        writeExportFile(*path, bytes);
    co_return path;
}

} // namespace brixo
