#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// The installation's working turn as the shell reads it; open while it has no end time.
struct WorkingTurnViewModel {
    QString id;
    QString openedByUserId;
    std::optional<QString> closedByUserId;
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    double initialCash = 0;
    double accumulatedSales = 0;
    std::optional<double> declaredCash;
    std::optional<QString> notes;

    [[nodiscard]] bool isOpen() const { return !endTime.has_value(); }
    friend bool operator==(const WorkingTurnViewModel&, const WorkingTurnViewModel&) = default;
};

} // namespace brixo
