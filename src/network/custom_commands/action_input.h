#pragma once

#include "data/enums/entity_type.h"
#include "data/enums/stored_enum.h"
#include "network/custom_commands/custom_action_support.h"

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace brixo {

// Readers of command data beside those of custom_action_support.h; each fails naming the key.

[[nodiscard]] bool requiredBoolean(const OperationData& data, std::string_view key);
[[noreturn]] void failNotValueName(std::string_view key, const QString& name);

// An enumeration given by its exact value name.
template <StoredEnum E> [[nodiscard]] E requiredValue(const OperationData& data, std::string_view key) {
    const QString name = data.requiredText(key);
    const std::optional<E> value = enumFromName<E>(name);
    if (!value)
        failNotValueName(key, name);
    return *value;
}

// The name of who acted: the acting user's when the command has one, else the data's text under `key`.
[[nodiscard]] std::optional<QString> actingUserNameOr(const CustomActionCall& call, std::string_view key);

// Fails naming the id when no row of the entity has it, so that an action on a missing row does not pass
// for a success.
void requireStored(const CustomActionCall& call, EntityType entity, const QString& id);

} // namespace brixo
