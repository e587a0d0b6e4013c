/*
 * Finds and runs the reader for a query type. executeQueryDirect moves the work to the database's
 * run call, and runCatalogueQuery does it on the connection given there.
 */
#include "network/server/query_catalogue.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/server/catalogue_rows.h"
#include "network/server/query_params.h"

namespace brixo {

namespace {

// The readers are gathered once, on the first query that reaches them.
const QueryReaders& namedQueries() {
    static const QueryReaders readers = [] {
        QueryReaders all;
        addTradeQueries(all);
        addReferenceQueries(all);
        addReportQueries(all);
        return all;
    }();
    return readers;
}

} // namespace

// One reader can serve several names. emplace keeps the entry already there, so the first
// registration of a name wins.
void addNamedQueries(QueryReaders& readers, const std::vector<NamedQuery>& queries) {
    for (const NamedQuery& query : queries)
        for (const char* name : query.names)
            readers.emplace(name, query.read);
}

std::vector<Json> runCatalogueQuery(AppDatabase& database, Connection& connection, const QString& queryType,
                                    const Json& params) {
    if (std::optional<std::vector<Json>> rows = tryGenericQuery(database, connection, queryType, params))
        return std::move(*rows);
    const QueryReaders& readers = namedQueries();
    const auto reader = readers.find(queryType.toStdString());
    if (reader == readers.end())
        throw UnsupportedError(QStringLiteral("Unknown queryType: ") + queryType);
    return reader->second(database, connection, QueryParams(params));
}

QCoro::Task<std::vector<Json>> executeQueryDirect(AppDatabase& database, QString queryType, Json params) {
    // Capturing by reference works because queryType and params are the coroutine's own copies and
    // outlive the awaited run.
    co_return co_await database.database().run(
        [&](Connection& connection) { return runCatalogueQuery(database, connection, queryType, params); });
}

} // namespace brixo
