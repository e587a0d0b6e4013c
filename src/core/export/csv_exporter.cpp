#include "core/export/csv_exporter.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace brixo {
namespace {

bool needsQuotes(QStringView text) {
    if (text.isEmpty())
        return false;
    if (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return true;
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
               c == QLatin1Char('"');
    });
}

void appendField(QString& out, QStringView text) {
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

} // namespace

QString CsvExporter::plainText(const ExportValue& value) {
    struct Visitor {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(qint64 number) const { return QString::number(number); }
        // A real keeps its decimal point even when it is whole: 10.0, 12.5.
        QString operator()(double number) const {
            QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
            if (std::isfinite(number) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
                text += QStringLiteral(".0");
            return text;
        }
        QString operator()(bool yes) const { return yes ? QStringLiteral("true") : QStringLiteral("false"); }
        QString operator()(const QDateTime& moment) const {
            const QDateTime local = moment.toLocalTime();
            const QDate date = local.date();
            const QTime time = local.time();
            return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", date.year(), date.month(),
                                     date.day(), time.hour(), time.minute(), time.second(), time.msec());
        }
        QString operator()(const QString& text) const { return text; }
    };
    return std::visit(Visitor{}, value);
}

// One text grown record by record: a table of thousands of rows is written without a list of records.
QString CsvExporter::exportTable(const QStringList& headers, const std::vector<ExportRow>& rows) {
    QString out;
    for (qsizetype column = 0; column < headers.size(); ++column) {
        if (column > 0)
            out += QLatin1Char(',');
        appendField(out, headers[column]);
    }
    for (const auto& row : rows) {
        out += QStringLiteral("\r\n");
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0)
                out += QLatin1Char(',');
            appendField(out, plainText(row[column]));
        }
    }
    return out;
}

} // namespace brixo
