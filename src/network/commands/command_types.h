#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

// The kind of write a command asks for.
enum class CommandType { create, update, delete_, custom };

template <> struct EnumNames<CommandType> {
    static constexpr std::string_view typeName = "CommandType";
    static constexpr std::array<std::string_view, 4> names{"create", "update", "delete", "custom"};
};

// The kind of one row-level change.
enum class OperationType { create, update, delete_ };

template <> struct EnumNames<OperationType> {
    static constexpr std::string_view typeName = "OperationType";
    static constexpr std::array<std::string_view, 3> names{"create", "update", "delete"};
};

} // namespace brixo
