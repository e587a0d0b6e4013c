#pragma once

#include "data/records/ingredient.h"
#include "data/records/product.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brixo {

class Connection;

// Several products or ingredients read by one statement, pictures left out (read as NULL): the products or
// ingredients of the ids that exist, in no set order. Runs on the database worker.
[[nodiscard]] std::vector<Product> productsByIds(Connection& connection, const QStringList& ids);
[[nodiscard]] std::vector<Ingredient> ingredientsByIds(Connection& connection, const QStringList& ids);

} // namespace brixo
