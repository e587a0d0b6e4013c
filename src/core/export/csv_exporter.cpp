#include "core/export/csv_exporter.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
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

template <class Out> void appendField(Out& out, QStringView text) {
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

// The digits of value, zero-padded to width, written backwards from end.
char16_t* putDigits(char16_t* end, int value, int width) {
    for (int i = 0; i < width; ++i, value /= 10)
        *--end = char16_t(u'0' + value % 10);
    return end;
}

// A record's text gathered in a buffer of its own and added to the output in one piece: the appends of a few
// characters each that make a record cost more in QString's bookkeeping than in copying.
class RecordWriter {
public:
    explicit RecordWriter(QString& out)
        : m_out(out) {}
    ~RecordWriter() { flush(); }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    RecordWriter& operator+=(QChar c) {
        if (m_used == capacity)
            flush();
        m_buffer[m_used++] = c.unicode();
        return *this;
    }
    RecordWriter& operator+=(QLatin1Char c) { return *this += QChar(c); }
    RecordWriter& operator+=(QLatin1StringView text) {
        if (text.size() > capacity - m_used)
            flush();
        if (text.size() > capacity) {
            m_out += text;
            return *this;
        }
        for (const char c : text)
            m_buffer[m_used++] = char16_t(uchar(c));
        return *this;
    }
    RecordWriter& operator+=(QStringView text) {
        if (text.size() > capacity - m_used)
            flush();
        if (text.size() > capacity) {
            m_out += text;
            return *this;
        }
        std::copy(text.utf16(), text.utf16() + text.size(), m_buffer + m_used);
        m_used += text.size();
        return *this;
    }
    RecordWriter& operator+=(const QString& text) { return *this += QStringView(text); }
    void flush() {
        m_out += QStringView(m_buffer, m_used);
        m_used = 0;
    }

private:
    static constexpr qsizetype capacity = 512;
    QString& m_out;
    char16_t m_buffer[capacity];
    qsizetype m_used = 0;
};

template <class Out> void appendLatin1(Out& out, const char* first, const char* last) {
    out += QLatin1StringView(first, qsizetype(last - first));
}

// A real's shortest round-trip digits, without their sign, and the power of ten of the first one.
struct ShortestDigits {
    bool negative = false;
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// Prices and amounts carry at most two decimals: when the number is the nearest double to a whole number of
// hundredths, those hundredths are its shortest digits (below 2^46 a double's spacing is under 0.01, so no
// shorter or nearer text reads back as the same number), found without the general shortest search.
bool hundredthsDigits(double number, ShortestDigits& out) {
    constexpr double limit = 70368744177664.0; // 2^46
    if (!(std::abs(number) < limit))
        return false;
    const double scaled = std::round(number * 100);
    if (scaled / 100 != number)
        return false;
    auto hundredths = static_cast<qint64>(std::abs(scaled));
    out.negative = number < 0;
    int trailing = 0;
    while (hundredths % 10 == 0) {
        hundredths /= 10;
        ++trailing;
    }
    char reversed[24];
    int count = 0;
    for (; hundredths > 0; hundredths /= 10)
        reversed[count++] = char('0' + hundredths % 10);
    std::reverse_copy(reversed, reversed + count, out.digits);
    out.count = count;
    out.exponent = count + trailing - 3;
    return true;
}

// The same from the general shortest form, written in scientific notation into text (its end answered).
const char* scientificDigits(double number, char (&text)[32], ShortestDigits& out) {
    const char* const last = std::to_chars(text, text + sizeof text, number, std::chars_format::scientific).ptr;
    const char* const mark = std::find(static_cast<const char*>(text), last, 'e');
    out.negative = text[0] == '-';
    out.count = 0;
    for (const char* c = text + (out.negative ? 1 : 0); c < mark; ++c)
        if (*c != '.')
            out.digits[out.count++] = *c;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), last, out.exponent);
    return last;
}

// The text of Qt's shortest 'g' form (the shorter of the decimal and the exponent form, the decimal on a
// tie), written from the shortest round-trip digits without a QString for each number. True when the text
// is a whole number without a decimal point or an exponent.
template <class Out> bool appendShortest(Out& out, double number) {
    if (number == 0) {
        out += QLatin1Char('0');
        return true;
    }
    char scientific[32];
    const char* scientificEnd = nullptr;
    ShortestDigits shortest;
    if (!hundredthsDigits(number, shortest))
        scientificEnd = scientificDigits(number, scientific, shortest);
    const char* const digits = shortest.digits;
    const int count = shortest.count;
    const int exponent = shortest.exponent;
    const int point = exponent + 1;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
    const int decimalLength = point <= 0 ? 2 - point + count : (point < count ? count + 1 : point);
    if (exponentLength < decimalLength) {
        if (!scientificEnd)
            scientificEnd = scientificDigits(number, scientific, shortest);
        appendLatin1(out, scientific, scientificEnd);
        return false;
    }
    if (shortest.negative)
        out += QLatin1Char('-');
    if (point <= 0) {
        out += QLatin1StringView("0.");
        out += QString(-point, QLatin1Char('0'));
        appendLatin1(out, digits, digits + count);
    } else if (point < count) {
        appendLatin1(out, digits, digits + point);
        out += QLatin1Char('.');
        appendLatin1(out, digits + point, digits + count);
    } else {
        appendLatin1(out, digits, digits + count);
        out += QString(point - count, QLatin1Char('0'));
        return true;
    }
    return false;
}

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

// The Gregorian date of a Julian day by whole-number steps (days from 1 March of year 0 in 400-year eras):
// QDate asks its calendar once for each of year, month and day.
CivilDate civilDate(qint64 julianDay) {
    // Years 1 to 9999 only, in unsigned 32-bit steps; any other day is left to QDate.
    if (julianDay < 1721426 || julianDay > 5373484)
        return {0, 0, 0};
    const auto shifted = quint32(julianDay - 2440588 + 719468);
    const quint32 era = shifted / 146097;
    const quint32 dayOfEra = shifted - era * 146097;
    const quint32 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const quint32 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const quint32 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    return {qint64(yearOfEra + era * 400) + (month <= 2 ? 1 : 0), month, day};
}

// The field text of a value straight into the record: a table of 10,000 rows would otherwise make a string
// per cell, and a formatted moment costs far more through QString::asprintf.
template <class Out> void appendPlain(Out& out, const ExportValue& value) {
    struct Visitor {
        Out& out;
        void operator()(std::monostate) const {}
        void operator()(qint64 number) const {
            char digits[24];
            appendLatin1(out, digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
        }
        // A real keeps its decimal point even when it is whole: 10.0, 12.5.
        void operator()(double number) const {
            if (!std::isfinite(number)) {
                out += QString::number(number, 'g', QLocale::FloatingPointShortest);
                return;
            }
            if (appendShortest(out, number))
                out += QLatin1StringView(".0");
        }
        void operator()(bool yes) const { out += yes ? QLatin1StringView("true") : QLatin1StringView("false"); }
        void operator()(const QDateTime& moment) const {
            const QDateTime local = moment.toLocalTime();
            const QTime time = local.time();
            const CivilDate date = civilDate(local.date().toJulianDay());
            if (date.year < 1 || date.year > 9999) {
                const QDate day = local.date();
                out += QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", day.year(), day.month(), day.day(),
                                         time.hour(), time.minute(), time.second(), time.msec());
                return;
            }
            // yyyy-MM-dd HH:mm:ss.zzz
            char16_t text[23];
            char16_t* end = text + 23;
            end = putDigits(end, time.msec(), 3);
            *--end = u'.';
            end = putDigits(end, time.second(), 2);
            *--end = u':';
            end = putDigits(end, time.minute(), 2);
            *--end = u':';
            end = putDigits(end, time.hour(), 2);
            *--end = u' ';
            end = putDigits(end, date.day, 2);
            *--end = u'-';
            end = putDigits(end, date.month, 2);
            *--end = u'-';
            putDigits(end, date.year, 4);
            out += QStringView(text, 23);
        }
        void operator()(const QString& text) const { appendField(out, text); }
    };
    std::visit(Visitor{out}, value);
}

} // namespace

QString CsvExporter::plainText(const ExportValue& value) {
    QString text;
    {
        RecordWriter writer(text);
        appendPlain(writer, value);
    }
    return text;
}

// One text grown record by record: a table of thousands of rows is written without a list of records.
QString CsvExporter::exportTable(const QStringList& headers, const std::vector<ExportRow>& rows) {
    QString out;
    for (qsizetype column = 0; column < headers.size(); ++column) {
        if (column > 0)
            out += QLatin1Char(',');
        appendField(out, headers[column]);
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Room for every record at the header's and first record's length, so the text grows in place.
        if (index == 1)
            out.reserve(out.size() + qsizetype(double(out.size()) * 1.1 * double(rows.size())));
        const ExportRow& row = rows[index];
        RecordWriter record(out);
        record += QLatin1StringView("\r\n");
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0)
                record += QLatin1Char(',');
            appendPlain(record, row[column]);
        }
    }
    return out;
}

} // namespace brixo
