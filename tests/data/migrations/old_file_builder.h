#pragma once

#include "data/database/connection.h"

#include <QString>
#include <memory>

namespace brixo::testing {

// Writes database files in the shapes older releases left behind. The oldest upgradable shape (24) is
// written by hand, and so are the later shapes up to 38 (writeByHand: the SQL those releases ran, not this
// code's steps). advanceTo gives a later shape by running the real upgrade steps on the version-24 file.
// Tests then bend a fixture into the shape a step must cope with.
class OldFileBuilder {
public:
    explicit OldFileBuilder(const QString& directory);

    [[nodiscard]] Connection& connection() { return *m_connection; }

    // The version-24 tables with a few rows in each: an admin with a PIN and no permissions, a working
    // turn, two sales ("cash", "card") with one item, a cart line, a purchase line, two sync-log rows
    // ("create", "custom"), an audit row, comanda c1 of sale s1 and comanda c2 of no sale, one item each.
    void writeVersion24();
    // The version-24 file brought to `version` (25 to 38) by hand-written changes; comanda c1 has the
    // working turn wt1 from 25 on, pre-sales ps1 and ps2 belong to s1 and s2 from 26 on, and from 36 on
    // payment methods pm-cash, pm-card and pm-transfer exist (with their old key until 37).
    void writeByHand(int version);
    // Runs the upgrade steps that bring the version-24 file to `version` and stores it.
    void advanceTo(int version);
    void setVersion(int version);
    // Closes the file so that the app database can open it.
    void close() { m_connection.reset(); }

private:
    std::unique_ptr<Connection> m_connection;
};

} // namespace brixo::testing
