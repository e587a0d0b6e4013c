/*
 * Gives record fields a readable text, which TextForm joins into one line per record, such as
 * Cart(id: 1, total: 3.0 before the closing parenthesis. RowFields also uses the double overload
 * to read a real as text.
 */
#include "data/records/text_form.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

namespace brixo {

QString textOf(const QString& value) {
    return value;
}

QString textOf(qint64 value) {
    return QString::number(value);
}

QString textOf(double value) {
    // Shortest text that reads back as the same double, with ".0" on whole numbers.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // A whole number like 3 comes out of to_chars without a point and becomes "3.0". Text with an
    // exponent, as in 1e+30, and nan or inf are recognised by their letters and left alone.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString textOf(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString textOf(const QDateTime& value) {
    return value.toString(Qt::ISODateWithMs);
}

QString textOf(const SaleTaxBreakdown& value) {
    return QString::fromStdString(value.toJson().dump());
}

// Lists the sizes instead of the image data, which keeps the text short.
QString textOf(const QList<QByteArray>& images) {
    QStringList sizes;
    for (const QByteArray& image : images)
        sizes.append(QStringLiteral("%1 bytes").arg(image.size()));
    return u'[' + sizes.join(QStringLiteral(", ")) + u']';
}

TextForm::TextForm(const char* typeName)
    : m_text(QLatin1String(typeName) + u'(') {}

void TextForm::append(const char* field, const QString& valueText) {
    if (!m_first)
        m_text += QStringLiteral(", ");
    m_first = false;
    m_text += QLatin1String(field) + QStringLiteral(": ") + valueText;
}

} // namespace brixo
