#pragma once

#include "network/commands/operation_data.h"
#include "network/custom_commands/custom_action.h"

#include <QStringList>
#include <string_view>

namespace brixo {

using RowRefs = std::vector<std::pair<EntityType, QString>>;

// The command's data (an empty map when it had none).
[[nodiscard]] OperationData callData(const CustomActionCall& call);
// The command's entity id; an action that needs one fails without it.
[[nodiscard]] QString requiredEntityId(const CustomActionCall& call);
// The acting user's id when the command has one, else the data's text under `key` (required).
[[nodiscard]] QString actingUserIdOr(const CustomActionCall& call, std::string_view key);
// The elements of the list under `key`; absent, not a list or an element that is not an object fails.
[[nodiscard]] std::vector<OperationData> requiredObjects(const CustomActionCall& call, std::string_view key);
// A number that must be present, read as a real.
[[nodiscard]] double requiredReal(const OperationData& data, std::string_view key);
// The texts of the list under `key`; absent, not a list or an element that is not a text fails.
[[nodiscard]] QStringList requiredTexts(const CustomActionCall& call, std::string_view key);
// A whole number read from any JSON number, truncated toward zero.
[[nodiscard]] qint64 truncatedInteger(const OperationData& data, std::string_view key);
// A date that must be present.
[[nodiscard]] QDateTime requiredDate(const OperationData& data, std::string_view key);
// Fails with `refusal` + id when the row the command names is not stored.
void requireRow(bool exists, const QString& refusal, const QString& id);

// Adds the reference when the id is a non-empty text.
void addRef(RowRefs& refs, EntityType entity, const std::optional<QString>& id);
// The data's text under `key`, when it is one.
[[nodiscard]] std::optional<QString> textOf(const Json& data, std::string_view key);
// Every current child id is re-read; each id of `before` that is gone is reported deleted.
void diffChildren(CustomActionOutcome& outcome, EntityType child, const QStringList& before,
                  const QStringList& current);

} // namespace brixo
