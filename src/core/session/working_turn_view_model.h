#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// The installation's working turn as the shell reads it; open while it has no end time.
struct WorkingTurnViewModel {
    QString id;
    QString openedByUserId;
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    double initialCash = 0;
    double accumulatedSales = 0;

    [[nodiscard]] bool isOpen() const { return !endTime.has_value(); }
};

} // namespace brixo
