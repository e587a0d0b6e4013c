/*
 * Builds write requests, turns them into JSON and back, and compares and hashes them. The
 * factories stamp a new id and the current time, while fromJson() keeps the id and time it reads,
 * so a command stays the same one after travelling. Equality and hashing take in every field and
 * must be changed together with the field list, as must toJson() and fromJson().
 */
#include "network/commands/command.h"

#include "data/converters/uuid.h"
#include "data/records/text_form.h"
#include "network/commands/json_compare.h"
#include "network/commands/sync_date.h"
#include "network/commands/wire_fields.h"

#include <QHashFunctions>

namespace brixo {

namespace {

CommandType commandTypeOf(const WireFields& fields) {
    const QString name = fields.text("type");
    if (const std::optional<CommandType> type = enumFromName<CommandType>(name))
        return *type;
    // The function has no return after this call and relies on fail() throwing.
    fields.fail("type",
                QStringLiteral("\"%1\" is not one of the supported values: create, update, delete, custom")
                    .arg(name));
}

} // namespace

// Stores what it is given and checks nothing, for example whether a custom command has an action.
// Entity type, entity id and custom action are all texts, so a wrong order can compile unnoticed.
Command::Command(QString id, CommandType type, QString entityType, std::optional<QString> entityId,
                 std::optional<Json> data, std::optional<QString> customAction, QDateTime timestamp)
    : m_id(std::move(id))
    , m_type(type)
    , m_entityType(std::move(entityType))
    , m_entityId(std::move(entityId))
    , m_data(std::move(data))
    , m_customAction(std::move(customAction))
    , m_timestamp(std::move(timestamp)) {}

Command Command::create(QString entityType, Json data) {
    return {generateCommandId(), CommandType::create, std::move(entityType),       std::nullopt,
            std::move(data),     std::nullopt,        QDateTime::currentDateTime()};
}

Command Command::update(QString entityType, QString entityId, Json data) {
    return {generateCommandId(), CommandType::update, std::move(entityType),       std::move(entityId),
            std::move(data),     std::nullopt,        QDateTime::currentDateTime()};
}

Command Command::delete_(QString entityType, QString entityId) {
    return {generateCommandId(), CommandType::delete_, std::move(entityType),       std::move(entityId),
            std::nullopt,        std::nullopt,         QDateTime::currentDateTime()};
}

// The action comes first here but next to last in the constructor, so the two argument orders must
// not be mixed up.
Command Command::custom(QString customAction, QString entityType, std::optional<QString> entityId,
                        std::optional<Json> data) {
    return {generateCommandId(), CommandType::custom,     std::move(entityType),       std::move(entityId),
            std::move(data),     std::move(customAction), QDateTime::currentDateTime()};
}

Command Command::fromJson(const Json& json) {
    const WireFields fields(json, "Command");
    // Braces evaluate their items from left to right, so with several bad fields the first one in
    // this order is reported: a missing id comes before an unknown type.
    return {fields.text("id"),
            commandTypeOf(fields),
            fields.text("entityType"),
            fields.optionalText("entityId"),
            fields.optionalObject("data"),
            fields.optionalText("customAction"),
            fields.timestamp("timestamp")};
}

Json Command::toJson() const {
    Json json = Json::object();
    json["id"] = m_id.toStdString();
    json["type"] = toName(m_type).toStdString();
    json["entityType"] = m_entityType.toStdString();
    json["entityId"] = optionalTextJson(m_entityId);
    // Absent data is written as JSON null, so the key is there for every command, a delete
    // included.
    json["data"] = m_data ? *m_data : Json();
    json["customAction"] = optionalTextJson(m_customAction);
    json["timestamp"] = syncDateJson(m_timestamp);
    return json;
}

QString Command::toString() const {
    return TextForm("Command")
        .add("id", m_id)
        .add("type", m_type)
        .add("entityType", m_entityType)
        .add("entityId", m_entityId)
        .add("data", jsonText(m_data))
        .add("customAction", m_customAction)
        .add("timestamp", m_timestamp)
        .finish();
}

// The id and the time count too, so two commands made by the same factory from the same arguments
// are not equal.
bool operator==(const Command& a, const Command& b) {
    return a.m_id == b.m_id && a.m_type == b.m_type && a.m_entityType == b.m_entityType &&
           a.m_entityId == b.m_entityId && sameJson(a.m_data, b.m_data) &&
           a.m_customAction == b.m_customAction && a.m_timestamp == b.m_timestamp;
}

size_t qHash(const Command& value, size_t seed) {
    // Equal commands must hash alike: hashJson() goes with the deep comparison of data, and the
    // time enters as milliseconds since the epoch, which is the same for one instant in any time
    // zone. A missing entity id hashes like an empty one although the two are not equal; that
    // costs a collision, not a wrong match.
    return qHashMulti(seed, value.id(), int(value.type()), value.entityType(),
                      value.entityId().value_or(QString()), hashJson(value.data()),
                      value.customAction().value_or(QString()), value.timestamp().toMSecsSinceEpoch());
}

QString generateCommandId() {
    return QStringLiteral("cmd_") + generateUuid();
}

} // namespace brixo
