#include "core/components/sort_value.h"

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

} // namespace brixo
