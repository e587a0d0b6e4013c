#pragma once

#include "features/reports/report_records.h"

#include <QVariant>

namespace brixo {

// The finance tab's figures as QML reads them: maps of their fields; a return reason by its stored name.
[[nodiscard]] QVariant toVariant(const DailyProfitRow& row);
[[nodiscard]] QVariant toVariant(const BreakEvenDay& day);
[[nodiscard]] QVariant toVariant(const ExpenseCategoryRow& row);
[[nodiscard]] QVariant toVariant(const ReturnsSummary& summary);

} // namespace brixo
