/*
 * Builds an answer to a command, carries it to and from JSON, and compares, hashes and prints it.
 * The same seven fields run through toJson, fromJson, equality, the hash and the text form, so a
 * new field has to be added to each of them. requireSuccess stands apart and turns a failed answer
 * into an exception.
 */
#include "network/commands/command_result.h"

#include "data/records/text_form.h"
#include "network/commands/json_compare.h"
#include "network/commands/sync_date.h"
#include "network/commands/wire_fields.h"

#include <QHashFunctions>
#include <stdexcept>

namespace brixo {

CommandResult::CommandResult(QString commandId, bool success, std::optional<qint64> seq,
                             std::optional<QString> resultEntityId, std::optional<Json> resultData,
                             std::optional<QString> errorMessage, QDateTime timestamp)
    : m_commandId(std::move(commandId))
    , m_success(success)
    , m_seq(seq)
    , m_resultEntityId(std::move(resultEntityId))
    , m_resultData(std::move(resultData))
    , m_errorMessage(std::move(errorMessage))
    , m_timestamp(std::move(timestamp)) {}

CommandResult CommandResult::ok(QString commandId, std::optional<Json> resultData,
                                std::optional<QString> resultEntityId, std::optional<qint64> seq) {
    // The braces follow the constructor's order, not this method's: seq is third there but last
    // here.
    return {std::move(commandId),
            true,
            seq,
            std::move(resultEntityId),
            std::move(resultData),
            std::nullopt,
            QDateTime::currentDateTime()};
}

CommandResult CommandResult::error(QString commandId, QString errorMessage) {
    // A failure carries no sequence number, row id or data, only the message and the time.
    return {
        std::move(commandId),        false, std::nullopt, std::nullopt, std::nullopt, std::move(errorMessage),
        QDateTime::currentDateTime()};
}

CommandResult CommandResult::fromJson(const Json& json) {
    const WireFields fields(json, "CommandResult");
    // A braced list is evaluated left to right, so the fields are read in the order of the
    // constructor's parameters.
    return {fields.text("commandId"),
            fields.boolean("success"),
            fields.optionalInteger("seq"),
            fields.optionalText("resultEntityId"),
            fields.optionalObject("resultData"),
            fields.optionalText("errorMessage"),
            fields.timestamp("timestamp")};
}

Json CommandResult::toJson() const {
    Json json = Json::object();
    json["commandId"] = m_commandId.toStdString();
    json["success"] = m_success;
    // An absent number is written as an explicit null, so the key is present in every frame;
    // resultData is treated the same way.
    json["seq"] = m_seq ? Json(*m_seq) : Json();
    json["resultEntityId"] = optionalTextJson(m_resultEntityId);
    json["resultData"] = m_resultData ? *m_resultData : Json();
    json["errorMessage"] = optionalTextJson(m_errorMessage);
    json["timestamp"] = syncDateJson(m_timestamp);
    return json;
}

QString CommandResult::toString() const {
    return TextForm("CommandResult")
        .add("commandId", m_commandId)
        .add("success", m_success)
        .add("seq", m_seq)
        .add("resultEntityId", m_resultEntityId)
        .add("resultData", jsonText(m_resultData))
        .add("errorMessage", m_errorMessage)
        .add("timestamp", m_timestamp)
        .finish();
}

bool operator==(const CommandResult& a, const CommandResult& b) {
    // QDateTime equality compares instants, so the same moment expressed in two time zones counts
    // as equal.
    return a.m_commandId == b.m_commandId && a.m_success == b.m_success && a.m_seq == b.m_seq &&
           a.m_resultEntityId == b.m_resultEntityId && sameJson(a.m_resultData, b.m_resultData) &&
           a.m_errorMessage == b.m_errorMessage && a.m_timestamp == b.m_timestamp;
}

size_t qHash(const CommandResult& value, size_t seed) {
    return qHashMulti(seed, value.commandId(), value.success(), value.seq().value_or(-1),
                      value.resultEntityId().value_or(QString()), hashJson(value.resultData()),
                      value.errorMessage().value_or(QString()), value.timestamp().toMSecsSinceEpoch());
}

void requireSuccess(const CommandResult& result) {
    // Throws a plain std::runtime_error, where orThrow throws PlainError, and falls back to its
    // own text when the result has no message.
    if (!result.success())
        throw std::runtime_error(
            result.errorMessage().value_or(QStringLiteral("Command failed")).toStdString());
}

} // namespace brixo
