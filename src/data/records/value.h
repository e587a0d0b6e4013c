#pragma once

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace brixo {

namespace detail {

template <class T> inline constexpr bool isStdOptional = false;
template <class T> inline constexpr bool isStdOptional<std::optional<T>> = true;

template <class From, class To> consteval bool exactArithmetic() {
    if constexpr (std::same_as<To, bool> || std::same_as<From, bool>)
        return std::same_as<From, To>; // neither a number nor a pointer makes a truth value
    else if constexpr (std::floating_point<To> && std::integral<From>)
        return std::numeric_limits<From>::digits <= std::numeric_limits<To>::digits; // every value exact
    else
        return requires(From from) {
            To{from};
        }; // list-initialization refuses narrowing
}

// Whether a From converts to a To without losing anything: no narrowing of numbers, no pointer or number
// turned into a truth value; an optional takes nullopt, an optional of an exact type, or an exact value.
template <class From, class To> consteval bool convertsExactly() {
    using F = std::remove_cvref_t<From>;
    if constexpr (isStdOptional<To>) {
        using Inner = typename To::value_type;
        if constexpr (std::same_as<F, std::nullopt_t> || std::same_as<F, To>)
            return true;
        else if constexpr (isStdOptional<F>)
            return convertsExactly<typename F::value_type, Inner>();
        else
            return convertsExactly<From, Inner>();
    } else if constexpr (std::is_arithmetic_v<To>) {
        return std::is_arithmetic_v<F> && exactArithmetic<F, To>();
    } else {
        return std::constructible_from<To, From&&>;
    }
}

} // namespace detail

// One member of a companion: absent (left out of the write) or present with a value. For a nullable
// column T is std::optional<U>, so that "present and empty" (writes NULL) stays apart from "absent".
template <class T> class Value {
public:
    Value() = default;

    // Implicit so that companions read like plain structs: `SalesCompanion{.total = 12.0}`. Refuses at
    // compile time what would not be stored as written (2.5 into a whole number, a text into a bool).
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, Value>) &&
        (detail::convertsExactly<U, T>())Value(U&& value) // NOLINT(google-explicit-constructor)
        : m_value(std::in_place, std::forward<U>(value)) {}

    [[nodiscard]] static Value absent() { return {}; }

    [[nodiscard]] bool present() const { return m_value.has_value(); }
    // Only for a present value.
    [[nodiscard]] const T& value() const { return *m_value; }

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::optional<T> m_value;
};

// One member of a companion copy: not given keeps the member; given, it becomes that value, which may be
// Value<T>::absent() (or ValueChange::absent()) to leave the member out of the write.
template <class T> class ValueChange {
public:
    ValueChange() = default;

    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, ValueChange>) &&
        std::constructible_from<Value<T>, U&&> ValueChange(U&& value) // NOLINT(google-explicit-constructor)
        : m_value(std::in_place, Value<T>(std::forward<U>(value))) {}

    [[nodiscard]] static ValueChange absent() { return ValueChange(Value<T>::absent()); }

    [[nodiscard]] bool given() const { return m_value.has_value(); }
    // Only for a given change.
    [[nodiscard]] const Value<T>& value() const { return *m_value; }

private:
    std::optional<Value<T>> m_value;
};

} // namespace brixo
