/*
 * Turns column values into comparable keys and sorts positions instead of the values themselves. A
 * caller converts each value once with sortKeyOf, passes the keys to sortOrder and reads its rows
 * through the returned positions. Columns made up wholly of doubles or of instants take a shorter
 * path over plain numbers.
 */
#include "core/components/sort_value.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace brixo {
namespace {

template <class Key> std::vector<std::size_t> orderOf(const std::vector<Key>& keys, bool ascending) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Descending swaps the operands instead of negating the result, so equal keys still answer
    // false both ways, as std::sort requires. Keys 3, 1, 2 give positions 1, 2, 0 ascending and 0,
    // 2, 1 descending. Ties have no promised order.
    std::sort(order.begin(), order.end(), [&keys, ascending](std::size_t a, std::size_t b) {
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    return order;
}

// A column of one kind of number sorts over the plain numbers: the variants compare alike, slower. The
// comparisons answer the same, so the order (ties included) is the same.
template <class Number> std::optional<std::vector<Number>> plainNumbers(const std::vector<SortKey>& keys) {
    std::vector<Number> numbers;
    numbers.reserve(keys.size());
    for (const SortKey& key : keys) {
        const Number* number = std::get_if<Number>(&key);
        // One key of another kind abandons the copy, and the caller tries the next way.
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

} // namespace

bool sortValueLess(const SortValue& a, const SortValue& b) {
    // Different kinds compare by their place in the variant, so a number comes before a text. Past
    // this check std::get cannot throw.
    if (a.index() != b.index())
        return a.index() < b.index();
    return std::visit(
        [&b](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const auto& right = std::get<T>(b);
            if constexpr (std::is_same_v<T, QString>)
                return QString::compare(left, right, Qt::CaseSensitive) < 0;
            else
                return left < right;
        },
        a);
}

SortKey sortKeyOf(SortValue value) {
    return std::visit(
        [](auto&& v) -> SortKey {
            using T = std::decay_t<decltype(v)>;
            // One second after the epoch becomes 1000; an invalid date takes the smallest qint64
            // and so comes first when ascending.
            if constexpr (std::is_same_v<T, QDateTime>)
                return v.isValid() ? v.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            else
                return std::move(v);
        },
        std::move(value));
}

std::vector<std::size_t> sortOrder(const std::vector<SortKey>& keys, bool ascending) {
    if (const auto numbers = plainNumbers<double>(keys))
        return orderOf(*numbers, ascending);
    if (const auto instants = plainNumbers<qint64>(keys))
        return orderOf(*instants, ascending);
    // Texts, durations and mixed columns are compared as variants.
    return orderOf(keys, ascending);
}

} // namespace brixo
