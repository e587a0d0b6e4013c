#pragma once

#include "data/records/record_json.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class AppDatabase;
class Connection;

// The rows of one query of the live-query catalogue, read on the database worker. The generic lookups by
// id, code and name are tried first, then the named queries; a type neither knows fails with
// UnsupportedError "Unknown queryType: " and the type. Product and ingredient rows carry no images and
// user rows no password.
[[nodiscard]] QCoro::Task<std::vector<Json>> executeQueryDirect(AppDatabase& database, QString queryType,
                                                                Json params);

// The same on the worker's connection.
[[nodiscard]] std::vector<Json> runCatalogueQuery(AppDatabase& database, Connection& connection,
                                                  const QString& queryType, const Json& params);
// "getById:", "getByCode:" and "filterByName:" of the entities they serve; none for any other type, which
// goes on to the named queries (an empty list is an answer: nothing found).
[[nodiscard]] std::optional<std::vector<Json>> tryGenericQuery(AppDatabase& database, Connection& connection,
                                                               const QString& queryType, const Json& params);

} // namespace brixo
