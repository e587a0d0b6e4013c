#pragma once

#include <QString>
#include <QStringList>

namespace brixo::bench {

// A database file of the application (schema, open-time indexes, built-in payment methods) holding
// one year of sales from 2025-01-01 00:00 UTC: 100,000 sales evenly spread (2,000 on a smoke run), 4 lines
// each, 200 sales per working turn, served in turn by 5 users, paid by the three built-in methods in turn.
struct SalesFixture {
    [[nodiscard]] static int saleCount();
    static constexpr int linesPerSale = 4;
    static constexpr int salesPerTurn = 200;
    static constexpr qint64 firstSecond = 1735689600; // 2025-01-01 00:00:00 UTC
    static constexpr qint64 lastSecond = firstSecond + 365 * 86400 - 1;

    QString filePath;
    QStringList turnIds; // in start order
};

// Built once per process, in a temporary folder that lives as long as the process.
[[nodiscard]] const SalesFixture& salesFixture();

} // namespace brixo::bench
