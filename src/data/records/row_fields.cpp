/*
 * Turns one result row into typed record fields: a column name is matched to a result index, then
 * the stored value is converted to the type the field asks for. The two constructors set either
 * m_row or m_statement, and the lookup works the same on both. The template read() calls indexOf
 * first and then, unless it can take the text straight from the statement, one of the convert
 * specializations here. The richer conversions build on the simpler ones, and a mismatch ends in
 * fail, which throws RecordReadError. The lookup keeps a cursor between reads, so a reader belongs
 * to one row.
 */
#include "data/records/row_fields.h"

#include "data/converters/date_time_converter.h"
#include "data/converters/images_list_converter.h"
#include "data/records/text_form.h"

namespace brixo {

RowFields::RowFields(const SqlRow& row, QStringView tablePrefix, const char* table)
    : m_labels(row.columnNames())
    , m_row(&row)
    , m_prefix(tablePrefix)
    , m_table(table) {}

RowFields::RowFields(const StatementRow& row, QStringView tablePrefix, const char* table)
    : m_labels(row.columnNames())
    , m_statement(&row)
    , m_prefix(tablePrefix)
    , m_table(table) {}

bool RowFields::isLabelOf(const QString& label, std::string_view column) const {
    const qsizetype start = m_prefix.isEmpty() ? 0 : m_prefix.size() + 1;
    // The length is tested first, which keeps label[start - 1] in range. With prefix `cart` and
    // column `id`, start is 5, so only a label of 7 characters goes on, and its dot must stand at
    // index 4.
    if (label.size() != start + qsizetype(column.size()))
        return false;
    if (start > 0 && (label[start - 1] != u'.' || !label.startsWith(m_prefix)))
        return false;
    return QStringView(label).sliced(start) == QLatin1String(column.data(), qsizetype(column.size()));
}

// A record reads each of its columns once, mostly in the result's order. While every read took the next
// column from the first one, the next column is also the first that can carry the label (the ones before
// carry the labels already read); otherwise the first column with the label wins, as in SqlRow.
int RowFields::indexOf(std::string_view column) const {
    const int size = static_cast<int>(m_labels.size());
    if (m_inOrder && m_next < size) {
        // A label already matched at this index on an earlier row of the statement is accepted
        // without comparing the strings again.
        if (m_statement != nullptr && m_statement->knowsLabel(m_next, column, m_prefix))
            return m_next++;
        if (isLabelOf(m_labels[m_next], column)) {
            if (m_statement != nullptr)
                m_statement->rememberLabel(m_next, column, m_prefix);
            return m_next++;
        }
    }
    // One miss sends the rest of this reader's lookups to the scan from index 0. With result
    // columns a, x, b, reading a hits index 0, then b misses at index 1 and is found by the scan
    // at 2.
    m_inOrder = false;
    for (int i = 0; i < size; ++i) {
        if (isLabelOf(m_labels[i], column))
            return i;
    }
    fail(column, "is not in the result row");
}

void RowFields::fail(std::string_view column, const char* problem) const {
    // The arguments are filled in a single pass, so a % inside a name is not taken for a
    // placeholder. Table `cart`, prefix `c` and column `id` give: cart: column c."id" is not an
    // integer.
    throw RecordReadError(
        QStringLiteral("%1: column %2\"%3\" %4")
            .arg(QLatin1String(m_table), m_prefix.isEmpty() ? QString() : m_prefix.toString() + u'.',
                 QLatin1String(column.data(), qsizetype(column.size())), QLatin1String(problem)));
}

template <> QString RowFields::convert<QString>(std::string_view column, const SqlValue& value) const {
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* integer = std::get_if<qint64>(&value))
        return QString::number(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return textOf(*real);
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return QString::fromUtf8(*bytes);
    fail(column, "is not text");
}

// A real loses its fraction toward zero, so 2.9 reads as 2. Text counts only when all of it, once
// trimmed, is a decimal integer: " 42 " gives 42, while "4.2" fails.
template <> qint64 RowFields::convert<qint64>(std::string_view column, const SqlValue& value) const {
    if (const auto* integer = std::get_if<qint64>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value))
        return qint64(*real);
    if (const auto* text = std::get_if<QString>(&value)) {
        bool ok = false;
        const qint64 parsed = text->trimmed().toLongLong(&ok);
        if (ok)
            return parsed;
    }
    fail(column, "is not an integer");
}

template <> double RowFields::convert<double>(std::string_view column, const SqlValue& value) const {
    if (const auto* integer = std::get_if<qint64>(&value))
        return double(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    fail(column, "is not a number");
}

// Any non-zero number is true; text is refused, even "true" or "1".
template <> bool RowFields::convert<bool>(std::string_view column, const SqlValue& value) const {
    if (const auto* integer = std::get_if<qint64>(&value))
        return *integer != 0;
    if (const auto* real = std::get_if<double>(&value))
        return *real != 0.0;
    fail(column, "is not a boolean");
}

template <> QDateTime RowFields::convert<QDateTime>(std::string_view column, const SqlValue& value) const {
    // Converted outside the try block, so a value that is no integer keeps its own message and
    // only a failed date conversion is reported as out of range.
    const qint64 seconds = convert<qint64>(column, value);
    try {
        return dateTimeFromSeconds(seconds);
    } catch (const std::exception&) {
        fail(column, "is out of the date-time range");
    }
}

template <> QByteArray RowFields::convert<QByteArray>(std::string_view column, const SqlValue& value) const {
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return *bytes;
    if (const auto* text = std::get_if<QString>(&value)) {
        // Each character code cut to one byte.
        QByteArray bytes(text->size(), Qt::Uninitialized);
        // The array starts uninitialized, so the loop has to set each byte. A code of 0x0141, for
        // example, leaves 0x41.
        for (qsizetype i = 0; i < text->size(); ++i)
            bytes[i] = char(text->at(i).unicode() & 0xFF);
        return bytes;
    }
    fail(column, "is not a blob");
}

template <>
QList<QByteArray> RowFields::convert<QList<QByteArray>>(std::string_view column,
                                                        const SqlValue& value) const {
    // Going through the blob conversion means a list stored as text is accepted too.
    const QByteArray stored = convert<QByteArray>(column, value);
    try {
        return ImagesListConverter::fromSql(stored);
    } catch (const std::exception&) {
        fail(column, "does not hold a valid image list");
    }
}

template <>
SaleTaxBreakdown RowFields::convert<SaleTaxBreakdown>(std::string_view column, const SqlValue& value) const {
    const QString text = convert<QString>(column, value);
    try {
        return taxBreakdownFromSql(text);
    } catch (const std::exception&) {
        fail(column, "does not hold a valid tax breakdown");
    }
}

} // namespace brixo
