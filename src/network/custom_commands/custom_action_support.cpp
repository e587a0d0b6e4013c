/*
 * Shared helpers with which custom actions read a command's data and report the rows they touched.
 * Missing data is treated like an empty object, so a list that must be there fails with the same
 * message whether the whole data or only its key is absent. The checks made here throw PlainError,
 * whereas textOf answers bad input with nullopt and addRef skips an empty id. The row helpers fill
 * the reference lists that are later turned into operations.
 */
#include "network/custom_commands/custom_action_support.h"

#include "core/exceptions/dao_errors.h"

#include <QSet>
#include <QStringList>
#include <cmath>

namespace brixo {

namespace {

QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// The fallback is static because a reference is returned; a local object would be gone before the
// caller read it.
const Json& dataOf(const CustomActionCall& call) {
    static const Json empty = Json::object();
    return call.data ? *call.data : empty;
}

const Json& requiredList(const CustomActionCall& call, std::string_view key) {
    const Json& data = dataOf(call);
    // On data that is not an object, find gives end(), so such data is refused as "not a list"
    // too.
    const auto list = data.find(key);
    if (list == data.end() || !list->is_array())
        throw PlainError(QStringLiteral("Field %1 is not a list").arg(keyText(key)));
    return *list;
}

} // namespace

OperationData callData(const CustomActionCall& call) {
    return OperationData(dataOf(call));
}

QString requiredEntityId(const CustomActionCall& call) {
    if (!call.entityId || call.entityId->isEmpty())
        throw PlainError(QStringLiteral("Entity id is required"));
    return *call.entityId;
}

// The command's acting user wins, even when the data names someone else under `key`.
QString actingUserIdOr(const CustomActionCall& call, std::string_view key) {
    if (call.actingUser)
        return call.actingUser->id;
    return callData(call).requiredText(key);
}

QStringList requiredTexts(const CustomActionCall& call, std::string_view key) {
    QStringList texts;
    for (const Json& element : requiredList(call, key)) {
        if (!element.is_string())
            throw PlainError(
                QStringLiteral("Field %1 holds an element that is not a text").arg(keyText(key)));
        texts.append(QString::fromStdString(element.get<std::string>()));
    }
    return texts;
}

std::vector<OperationData> requiredObjects(const CustomActionCall& call, std::string_view key) {
    // The contains test has to precede [], which on a const Json must not be given an absent key.
    const Json* list =
        call.data && call.data->is_object() && call.data->contains(key) ? &(*call.data)[key] : nullptr;
    if (!list || !list->is_array())
        throw PlainError(QStringLiteral("Field %1 is not a list").arg(keyText(key)));
    std::vector<OperationData> elements;
    elements.reserve(list->size());
    for (const Json& element : *list) {
        if (!element.is_object())
            throw PlainError(
                QStringLiteral("Field %1 holds an element that is not an object").arg(keyText(key)));
        elements.emplace_back(element);
    }
    return elements;
}

double requiredReal(const OperationData& data, std::string_view key) {
    // Presence is tested first so that the 0.0 fallback cannot pass for a number the client left
    // out.
    if (!data.has(key))
        throw PlainError(QStringLiteral("Field %1 is required").arg(keyText(key)));
    return data.real(key, 0.0);
}

qint64 truncatedInteger(const OperationData& data, std::string_view key) {
    // 2.9 becomes 2 and -2.9 becomes -2.
    return qint64(std::trunc(requiredReal(data, key)));
}

QDateTime requiredDate(const OperationData& data, std::string_view key) {
    std::optional<QDateTime> value = data.date(key);
    if (!value)
        throw PlainError(QStringLiteral("Field %1 is required").arg(keyText(key)));
    return *value;
}

// The id is appended directly, so `refusal` must bring its own separator.
void requireRow(bool exists, const QString& refusal, const QString& id) {
    if (!exists)
        throw PlainError(refusal + id);
}

void addRef(RowRefs& refs, EntityType entity, const std::optional<QString>& id) {
    if (id && !id->isEmpty())
        refs.emplace_back(entity, *id);
}

std::optional<QString> textOf(const Json& data, std::string_view key) {
    if (!data.is_object())
        return std::nullopt;
    const auto found = data.find(key);
    if (found == data.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// With `before` a, b and `current` b, c, the rows b and c are added to refreshed and a to deleted.
// Both lists are appended to, so earlier entries stay.
void diffChildren(CustomActionOutcome& outcome, EntityType child, const QStringList& before,
                  const QStringList& current) {
    const QSet<QString> now(current.cbegin(), current.cend());
    for (const QString& id : current)
        outcome.refreshed.emplace_back(child, id);
    for (const QString& id : before)
        if (!now.contains(id))
            outcome.deleted.emplace_back(child, id);
}

} // namespace brixo
