#pragma once

#include <QDateTime>
#include <optional>
#include <vector>

namespace brixo {

struct Tax;

// The first moment after `now` at which the set of taxes in force changes: a switched-on tax's start
// time still to come, or the second after an end time not yet passed (both bounds are inclusive).
// None when no switched-on tax has a bound ahead.
[[nodiscard]] std::optional<QDateTime> nextTaxChange(const std::vector<Tax>& taxes, const QDateTime& now);

} // namespace brixo
