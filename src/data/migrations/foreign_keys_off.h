#pragma once

#include "data/database/connection.h"

namespace brixo {

// Table rebuilds run with foreign keys off. The pragma has no effect inside a transaction, so this guard
// wraps the whole transaction and switches them on again however it ends.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(Connection& connection)
        : m_connection(connection) {
        m_connection.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    }
    ~ForeignKeysOff() {
        try {
            m_connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        } catch (...) {
            // The maintenance at open switches them on again before any other statement runs.
        }
    }

    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    Connection& m_connection;
};

} // namespace brixo
