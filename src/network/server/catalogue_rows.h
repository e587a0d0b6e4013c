#pragma once

// Helpers of the catalogue readers: records to rows.

#include "data/enums/brixo_modules.h"
#include "data/records/record_json.h"
#include "network/commands/entity_json.h"

#include <QList>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace brixo {

class AppDatabase;
class Connection;
class QueryParams;
struct TransactionFilters;

using QueryRowList = std::vector<Json>;

template <class T, class F> [[nodiscard]] QueryRowList rowsOf(const std::vector<T>& records, F toRow) {
    QueryRowList rows;
    rows.reserve(records.size());
    for (const T& record : records)
        rows.push_back(toRow(record));
    return rows;
}

// A lookup of one record: one row, or none when nothing was found.
template <class T, class F> [[nodiscard]] QueryRowList rowOf(const std::optional<T>& record, F toRow) {
    return record ? QueryRowList{toRow(*record)} : QueryRowList{};
}

// The first record with the id, read from a whole list.
template <class T, class F>
[[nodiscard]] QueryRowList rowWithId(const std::vector<T>& records, const QString& id, F toRow) {
    for (const T& record : records)
        if (record.id == id)
            return {toRow(record)};
    return {};
}

[[nodiscard]] inline Json productRow(const Product& product) {
    return productToJson(product, false);
}
[[nodiscard]] inline Json ingredientRow(const Ingredient& ingredient) {
    return ingredientToJson(ingredient, false);
}
// Without modules: only the lists of users with their modules carry them.
[[nodiscard]] inline Json userRow(const User& user) {
    return userToJson(user, {});
}

// One named query of the catalogue; the names that answer the same way share a reader.
using QueryReader = QueryRowList (*)(AppDatabase&, Connection&, const QueryParams&);
using QueryReaders = std::unordered_map<std::string, QueryReader>;
struct NamedQuery {
    std::vector<const char*> names;
    QueryReader read;
};

// Products, sales, comandas and carts; everything else that lists entities; the computed reports.
void addTradeQueries(QueryReaders& readers);
void addReferenceQueries(QueryReaders& readers);
void addReportQueries(QueryReaders& readers);
// The filters the transaction list and its summary share: dates, currency, user, method and search text.
[[nodiscard]] TransactionFilters transactionFilters(const QueryParams& params);
// Each name of each query into the readers.
void addNamedQueries(QueryReaders& readers, const std::vector<NamedQuery>& queries);

} // namespace brixo
