/*
 * Hashes a write's column values by chaining: each name, then its value, takes the hash so far as
 * its seed, so the order of the entries counts.
 */
#include "data/records/column_map.h"

#include <QByteArrayView>

namespace brixo {

namespace {

size_t hashSqlValue(const SqlValue& value, size_t seed) {
    return std::visit(
        [seed](const auto& alternative) -> size_t {
            using ::qHash;
            // NULL has no content to hash, so nullptr stands in for it.
            if constexpr (std::is_same_v<std::decay_t<decltype(alternative)>, std::monostate>)
                return qHash(nullptr, seed);
            else
                return qHash(alternative, seed);
        },
        value);
}

} // namespace

size_t qHash(const ColumnMap& columns, size_t seed) {
    for (const ColumnValue& entry : columns) {
        seed = ::qHash(QByteArrayView(entry.column.data(), qsizetype(entry.column.size())), seed);
        seed = hashSqlValue(entry.value, seed);
    }
    return seed;
}

} // namespace brixo
