#pragma once

#include "data/database/watch_handle.h"
#include "data/records/record_json.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace brixo {

using QueryRows = std::vector<Json>;

// The server's named queries as the remote repositories ask for them: a live query that delivers its
// complete row list at every change, or a one-shot read. Params absent and params {} differ on the wire.
class RemoteQueries {
public:
    using RowsHandler = std::function<void(QueryRows)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    virtual ~RemoteQueries() = default;

    // Registers the query and sends its request, at once on a signed-in connection, else once the server
    // has accepted the connection's sign-in; fails at once when there is no connection to send it on.
    // Only the lists that arrive afterwards are delivered; stopping the handle ends the query on the
    // server. An error of the query reaches onError and ends it.
    [[nodiscard]] virtual WatchHandle watchQuery(QString queryType, std::optional<Json> params,
                                                 RowsHandler onRows, ErrorHandler onError) = 0;
    // The first answer; fails with "queryOnce timeout for " + queryType when none comes in time after the
    // request went out.
    [[nodiscard]] virtual QCoro::Task<QueryRows> queryOnce(QString queryType, std::optional<Json> params) = 0;
};

// The first list of a live query, waiting as long as it takes; the query ends once it has arrived.
[[nodiscard]] QCoro::Task<QueryRows> firstRows(RemoteQueries& queries, QString queryType,
                                               std::optional<Json> params);

} // namespace brixo
