#include "core/components/sort_value.h"

#include <limits>

namespace brixo {

bool sortValueLess(const SortValue& a, const SortValue& b) {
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
            if constexpr (std::is_same_v<T, QDateTime>)
                return v.isValid() ? v.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            else
                return std::move(v);
        },
        std::move(value));
}

} // namespace brixo
