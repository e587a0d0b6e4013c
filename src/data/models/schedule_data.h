#pragma once

#include "data/enums/fixed_expense_frequency.h"
#include "data/records/record_json.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace brixo {

// When a fixed expense falls due. The lists keep the order given, duplicates included; how often the
// periods repeat is the fixed expense's own interval.
struct DailySchedule {
    std::vector<int> hours; // 0..23
    friend bool operator==(const DailySchedule&, const DailySchedule&) = default;
};
struct WeeklySchedule {
    std::vector<int> daysOfWeek; // Monday 1 .. Sunday 7
    friend bool operator==(const WeeklySchedule&, const WeeklySchedule&) = default;
};
struct MonthlySchedule {
    std::vector<int> daysOfMonth; // 1..31, clamped to the month's last day when generated
    friend bool operator==(const MonthlySchedule&, const MonthlySchedule&) = default;
};
struct AnnualSchedule {
    std::vector<int> months; // 1..12
    std::vector<int> daysOfMonth;
    friend bool operator==(const AnnualSchedule&, const AnnualSchedule&) = default;
};

// The stored schedule text, one JSON object of integer lists written compactly. Reading makes no range
// check; tryParse refuses what is not valid.
class ScheduleData {
public:
    using Kind = std::variant<DailySchedule, WeeklySchedule, MonthlySchedule, AnnualSchedule>;

    template <class T>
        requires std::is_constructible_v<Kind, T>
    ScheduleData(T kind)
        : m_kind(std::move(kind)) {}

    // Throws std::invalid_argument for an object that is no schedule or whose lists are not all integers.
    [[nodiscard]] static ScheduleData fromMap(const Json& object);
    // Also throws for text that is not JSON or whose top level is not an object.
    [[nodiscard]] static ScheduleData fromJson(const QString& text);
    // None for empty or unreadable text and for a schedule that is not valid; never throws.
    [[nodiscard]] static std::optional<ScheduleData> tryParse(const QString& text);
    [[nodiscard]] static ScheduleData defaultFor(FixedExpenseFrequency frequency);

    [[nodiscard]] QString toJson() const;
    // Every list non-empty and in range.
    [[nodiscard]] bool isValid() const;
    [[nodiscard]] const Kind& kind() const { return m_kind; }
    // The frequency the kind belongs to.
    [[nodiscard]] FixedExpenseFrequency frequency() const;
    // hours, daysOfWeek, daysOfMonth, or the months of an annual schedule.
    [[nodiscard]] const std::vector<int>& firstList() const;

    friend bool operator==(const ScheduleData&, const ScheduleData&) = default;

private:
    Kind m_kind;
};

} // namespace brixo
