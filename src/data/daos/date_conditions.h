#pragma once

#include "data/daos/dao_support.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// "<column> >= ?" and "<column> <= ?" in unix seconds, each only when its bound is given.
void addDateBounds(dao::Conditions& conditions, const QString& column, const std::optional<QDateTime>& start,
                   const std::optional<QDateTime>& end);

// The bounds of "created_at", the date filter of the expense and waste-record lists.
[[nodiscard]] dao::Conditions createdAtBounds(const std::optional<QDateTime>& start,
                                              const std::optional<QDateTime>& end);

// A day as SQLite's DATE() prints it ("2026-12-15"), read as local midnight of that date; a NULL or
// unreadable day is the current time.
[[nodiscard]] QDateTime localMidnightOfDay(const SqlValue& day);

} // namespace brixo
