#include "core/export/csv_exporter.h"

#include <QLocale>
#include <cmath>

namespace brixo {
namespace {

QString field(const QString& text) {
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('"')) ||
                        text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quoted)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString record(const QStringList& fields) {
    QStringList encoded;
    encoded.reserve(fields.size());
    for (const auto& text : fields)
        encoded.append(field(text));
    return encoded.join(QLatin1Char(','));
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
            return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        QString operator()(const QString& text) const { return text; }
    };
    return std::visit(Visitor{}, value);
}

QString CsvExporter::exportTable(const QStringList& headers, const std::vector<ExportRow>& rows) {
    QStringList records{record(headers)};
    for (const auto& row : rows) {
        QStringList fields;
        for (const auto& value : row)
            fields.append(plainText(value));
        records.append(record(fields));
    }
    return records.join(QStringLiteral("\r\n"));
}

} // namespace brixo
