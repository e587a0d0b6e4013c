#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace brixo {

namespace detail {
template <class T> inline constexpr bool isOptional = false;
template <class U> inline constexpr bool isOptional<std::optional<U>> = true;
} // namespace detail

// One member of a companion: absent (left out of the write) or present with a value. For a nullable
// column T is std::optional<U>, so that "present and empty" (writes NULL) stays apart from "absent".
template <class T> class Value {
public:
    Value() = default;

    // Implicit so that companions read like plain structs: `SalesCompanion{.total = 12.0}`.
    template <class U>
    requires std::constructible_from<T, U&&> &&
        (!std::same_as<std::remove_cvref_t<U>, Value>)Value(U&& value) // NOLINT(google-explicit-constructor)
        : m_value(std::in_place, std::forward<U>(value)) {}

    [[nodiscard]] static Value absent() { return {}; }

    [[nodiscard]] bool present() const { return m_value.has_value(); }
    // Only for a present value.
    [[nodiscard]] const T& value() const { return *m_value; }

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::optional<T> m_value;
};

} // namespace brixo
