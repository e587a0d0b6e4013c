#pragma once

#include "data/database/connection.h"

#include <QString>
#include <memory>

namespace brixo::testing {

// Writes database files in the shapes older releases left behind. The oldest upgradable shape (24) is
// written by hand; later shapes come from running the real upgrade steps on it, so a fixture of version v
// is what a v24 file looked like after steps 24 to v-1. Tests then bend a fixture into the shape a step
// must cope with.
class OldFileBuilder {
public:
    explicit OldFileBuilder(const QString& directory);

    [[nodiscard]] Connection& connection() { return *m_connection; }

    // The version-24 tables with a few rows in each: an admin with a PIN and no permissions, a working
    // turn, two sales ("cash", "card") with one item, a cart line, a purchase line, two sync-log rows
    // ("create", "custom"), an audit row, comanda c1 of sale s1 and comanda c2 of no sale, one item each.
    void writeVersion24();
    // Runs the upgrade steps that bring the version-24 file to `version` and stores it.
    void advanceTo(int version);
    void setVersion(int version);
    // Closes the file so that the app database can open it.
    void close() { m_connection.reset(); }

private:
    std::unique_ptr<Connection> m_connection;
};

} // namespace brixo::testing
