/*
 * Converts single field values between records and JSON. Writing is one overload per type. Reading
 * goes through JsonFields, which looks up a key, treats a missing one as null and hands the value
 * to the conversion for the wanted type. Helpers that can fail return an empty optional, and the
 * conversion turns that into a RecordReadError naming the record and the key.
 */
#include "data/records/json_value.h"

#include "data/converters/images_list_converter.h"

#include <QStringEncoder>
#include <limits>

namespace brixo {

namespace {

// The range of date-times a record can hold: 100,000,000 days either side of the epoch.
constexpr qint64 maxEpochMilliseconds = 8'640'000'000'000'000;

std::optional<QDateTime> dateTimeFromEpochMilliseconds(qint64 milliseconds) {
    if (milliseconds < -maxEpochMilliseconds || milliseconds > maxEpochMilliseconds)
        return std::nullopt;
    // This overload gives local time, so the instant is kept but a time written as UTC comes back
    // as local.
    QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds);
    if (!local.isValid())
        return std::nullopt;
    return local;
}

std::optional<QDateTime> dateTimeFromIsoText(const QString& text) {
    // Surrounding blanks are dropped first because the ISO parser would refuse them.
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // A text that names its zone stands for that instant; one without a zone is local time.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

// Turns the decoder's exception into none, so that the caller can report the failure with the
// field's name.
std::optional<QByteArray> decodeBase64(const std::string& text) {
    try {
        return decodeBase64Strict(QByteArray::fromStdString(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// One bad element refuses the whole array: [255, 216] gives two bytes, [255, 256] gives none.
std::optional<QByteArray> bytesFromArray(const Json& array) {
    QByteArray bytes;
    bytes.reserve(qsizetype(array.size()));
    for (const Json& element : array) {
        // The kind is tested first, as get would throw on a text. An unsigned number past the
        // signed range turns negative in get and so fails the lower bound.
        if (!element.is_number_integer() || element.get<qint64>() < 0 || element.get<qint64>() > 255)
            return std::nullopt;
        bytes.append(char(element.get<qint64>()));
    }
    return bytes;
}

} // namespace

Json toJsonValue(const QString& value) {
    // Encoded straight into the string the value keeps, without QByteArray's copy between. The room is the
    // worst case, three bytes a character; a long text (an image) gives back what it did not use.
    constexpr std::size_t keptSlack = 1024;
    std::string text(3 * static_cast<std::size_t>(value.size()), '\0');
    // Stateless, so a lone surrogate at the end of the text is not held back for a next call.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // appendToBuffer returns the end of what it wrote, which gives the true length. 400 ASCII
    // characters reserve 1200 bytes and use 400, and the 800 spare are kept; with 1000 characters
    // about 2000 are spare and the string shrinks.
    text.resize(static_cast<std::size_t>(utf8.appendToBuffer(text.data(), value) - text.data()));
    if (text.capacity() - text.size() > keptSlack)
        text.shrink_to_fit();
    return Json(std::move(text));
}

Json toJsonValue(qint64 value) {
    return value;
}

Json toJsonValue(double value) {
    return value;
}

Json toJsonValue(bool value) {
    return value;
}

Json toJsonValue(const QDateTime& value) {
    return value.toMSecsSinceEpoch();
}

Json toJsonValue(const SaleTaxBreakdown& value) {
    return value.toJson();
}

Json toJsonValue(const QList<QByteArray>& images) {
    // Made an array explicitly, so an empty list is written as [] and not as null, which a
    // required field refuses on reading.
    Json array = Json::array();
    for (const QByteArray& image : images)
        array.push_back(image.toBase64().toStdString());
    return array;
}

std::optional<QDateTime> dateTimeFromJson(const Json& value) {
    if (value.is_number_integer()) {
        // Without this test a huge number would wrap: 18446744073709551615 would become -1 and
        // pass as a moment just before the epoch.
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return dateTimeFromEpochMilliseconds(value.get<qint64>());
    }
    if (value.is_string())
        return dateTimeFromIsoText(QString::fromStdString(value.get<std::string>()));
    return std::nullopt;
}

// Keeps references to the object and the name rather than copies, so both must outlive the reader.
JsonFields::JsonFields(const Json& object, const char* record)
    : m_object(object)
    , m_record(record) {
    if (!m_object.is_object())
        throw RecordReadError(
            QStringLiteral("%1: the JSON value is not an object").arg(QLatin1String(record)));
}

const Json& JsonFields::at(std::string_view key) const {
    // One shared null that lives as long as the program, so a reference to it can be returned for
    // a missing key.
    static const Json null;
    const auto found = m_object.find(key);
    return found == m_object.end() ? null : *found;
}

void JsonFields::fail(std::string_view key, const char* problem) const {
    throw RecordReadError(QStringLiteral("%1.fromJson: \"%2\" %3")
                              .arg(QLatin1String(m_record), QLatin1String(key.data(), qsizetype(key.size())),
                                   QLatin1String(problem)));
}

template <> QString JsonFields::convert<QString>(std::string_view key, const Json& value) const {
    if (!value.is_string())
        fail(key, "is not a string");
    return QString::fromStdString(value.get<std::string>());
}

template <> qint64 JsonFields::convert<qint64>(std::string_view key, const Json& value) const {
    if (!value.is_number_integer())
        fail(key, "is not an integer");
    // Larger values would turn negative in get, so they are refused instead of being read as
    // another number.
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        fail(key, "is out of the 64-bit integer range");
    return value.get<qint64>();
}

template <> double JsonFields::convert<double>(std::string_view key, const Json& value) const {
    // Integers are accepted too: 5 reads as 5.0, since a sender may write a whole amount without a
    // fraction.
    if (!value.is_number())
        fail(key, "is not a number");
    return value.get<double>();
}

template <> bool JsonFields::convert<bool>(std::string_view key, const Json& value) const {
    if (!value.is_boolean())
        fail(key, "is not true or false");
    return value.get<bool>();
}

template <> QDateTime JsonFields::convert<QDateTime>(std::string_view key, const Json& value) const {
    auto parsed = dateTimeFromJson(value);
    if (!parsed)
        fail(key, "is not a date-time (epoch milliseconds or ISO-8601 text)");
    return *parsed;
}

template <>
SaleTaxBreakdown JsonFields::convert<SaleTaxBreakdown>(std::string_view key, const Json& value) const {
    if (!value.is_object())
        fail(key, "is not a tax breakdown object");
    // Whatever standard exception the breakdown's own reader throws is replaced by the error that
    // names this field.
    try {
        return SaleTaxBreakdown::fromJson(value);
    } catch (const std::exception&) {
        fail(key, "is not a valid tax breakdown");
    }
}

template <>
QList<QByteArray> JsonFields::convert<QList<QByteArray>>(std::string_view key, const Json& value) const {
    if (!value.is_array())
        fail(key, "is not a list of images");
    QList<QByteArray> images;
    images.reserve(qsizetype(value.size()));
    // Each image is a base64 text, or an array of byte values as older senders wrote it.
    for (const Json& element : value) {
        std::optional<QByteArray> image;
        if (element.is_string())
            image = decodeBase64(element.get<std::string>());
        else if (element.is_array())
            image = bytesFromArray(element);
        // Still empty for an element of another kind, for bad base64 and for a byte outside 0 to
        // 255. A single such image fails the whole list, so none is dropped silently.
        if (!image)
            fail(key, "holds an image that is neither base64 text nor an array of bytes");
        images.append(*std::move(image));
    }
    return images;
}

} // namespace brixo
