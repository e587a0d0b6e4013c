#pragma once

#include <QVariant>

namespace brixo {

class ReportFeed;

// The sales tab's rankings, splits and projection as QML reads them (a map of the fields, a list of such
// maps); nothing for a feed of another kind.
[[nodiscard]] QVariant salesReportValue(const ReportFeed& feed);

} // namespace brixo
