/*
 * Gives a row-level change its JSON, text, equality and hash forms, and makes the ids for such
 * changes. Equality and hash read the same six stored fields and leave out the constant ones, so
 * equal operations also hash alike. The two id generators are independent of the class and of each
 * other.
 */
#include "network/commands/operation.h"

#include "data/records/text_form.h"
#include "network/commands/json_compare.h"
#include "network/commands/sync_date.h"

#include <QHashFunctions>
#include <array>
#include <atomic>
#include <chrono>

namespace brixo {

Operation::Operation(QString id, OperationType type, QString entityType, QString entityId,
                     std::optional<Json> data, QDateTime timestamp)
    : m_id(std::move(id))
    , m_type(type)
    , m_entityType(std::move(entityType))
    , m_entityId(std::move(entityId))
    , m_data(std::move(data))
    , m_timestamp(std::move(timestamp)) {}

Json Operation::toJson() const {
    Json json = Json::object();
    json["id"] = m_id.toStdString();
    json["type"] = toName(m_type).toStdString();
    json["entityType"] = m_entityType.toStdString();
    json["entityId"] = m_entityId.toStdString();
    // Missing data is written as null, so in this JSON it looks the same as data that is itself
    // null.
    json["data"] = m_data ? *m_data : Json();
    json["version"] = version();
    json["timestamp"] = syncDateJson(m_timestamp);
    json["originClientId"] = nullptr;
    json["priority"] = priority();
    return json;
}

QString Operation::toString() const {
    return TextForm("Operation")
        .add("id", m_id)
        .add("type", m_type)
        .add("entityType", m_entityType)
        .add("entityId", m_entityId)
        .add("data", jsonText(m_data))
        .add("version", qint64(version()))
        .add("timestamp", m_timestamp)
        .add("originClientId", originClientId())
        .add("priority", qint64(priority()))
        .finish();
}

bool operator==(const Operation& a, const Operation& b) {
    return a.m_id == b.m_id && a.m_type == b.m_type && a.m_entityType == b.m_entityType &&
           a.m_entityId == b.m_entityId && sameJson(a.m_data, b.m_data) && a.m_timestamp == b.m_timestamp;
}

size_t qHash(const Operation& value, size_t seed) {
    // The data goes through the JSON hash that pairs with the comparison used in equality, and the
    // timestamp counts as an instant. A field added to equality may be left out here, but one
    // hashed here must also be compared there.
    return qHashMulti(seed, value.id(), int(value.type()), value.entityType(), value.entityId(),
                      hashJson(value.data()), value.timestamp().toMSecsSinceEpoch());
}

namespace {

// The decimal digits QString::number writes, without its locale-aware formatter.
void appendDecimal(QString& text, qint64 value) {
    // Twenty places fit the longest value, a minus sign and 19 digits: -9223372036854775808.
    std::array<char16_t, 20> digits{};
    auto first = digits.end();
    // Negated as unsigned, because the lowest qint64 has no positive counterpart; the wraparound
    // yields its magnitude, 9223372036854775808.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // Digits are filled from the back, lowest first: 205 writes 5, 0, 2. The body runs once even
    // for zero, which gives "0" and not an empty text.
    do {
        *--first = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = u'-';
    text.append(QStringView(first, digits.end()));
}

} // namespace

QString generateOperationId() {
    static std::atomic<qint64> counter{0};
    // Written digit by digit into one allocation: a journalled write makes hundreds of these.
    QString id;
    id.reserve(32);
    appendDecimal(id, QDateTime::currentMSecsSinceEpoch());
    id.append(u'_');
    // The atomic increment gives threads that arrive in the same millisecond different numbers.
    // The counter starts at 0 again with each process.
    appendDecimal(id, counter.fetch_add(1));
    return id;
}

QString generateCanonicalOperationId() {
    const qint64 microseconds = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    return QStringLiteral("srv_%1").arg(microseconds);
}

} // namespace brixo
