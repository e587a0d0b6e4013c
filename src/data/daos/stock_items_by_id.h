#pragma once

#include "data/records/ingredient.h"
#include "data/records/product.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace brixo {

class Connection;
struct TableInfo;

// Several products or ingredients read by one statement, pictures left out (read as NULL): the products or
// ingredients of the ids that exist, in no set order. Runs on the database worker.
[[nodiscard]] std::vector<Product> productsByIds(Connection& connection, const QStringList& ids);
[[nodiscard]] std::vector<Ingredient> ingredientsByIds(Connection& connection, const QStringList& ids);

namespace dao {

// `"<alias>"."<column>" AS "<alias>.<column>"` for every column but the pictures, read as NULL.
[[nodiscard]] QString columnsWithoutPictures(const TableInfo& table, QStringView alias);

// `id IN (...)` over one bound value, idList(ids): the statement text stays the same for any number of ids,
// so it is prepared once.
inline constexpr char16_t idInList[] = u"id IN (SELECT value FROM json_each(?))";
[[nodiscard]] QString idList(const QStringList& ids);

} // namespace dao

} // namespace brixo
