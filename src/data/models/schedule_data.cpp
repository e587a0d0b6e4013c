/*
 * Reads, checks and writes the due times of a fixed expense as a JSON object whose member names
 * tell the kind of schedule. Text goes through fromJson, which decodes it, to fromMap, which picks
 * the variant alternative; tryParse adds the range check of isValid and turns each failure into no
 * value. toJson writes the same member names that fromMap looks for, so the two have to change
 * together.
 */
#include "data/models/schedule_data.h"

#include "data/records/json_reader.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace brixo {
namespace {

// A member whose value is null counts as absent.
const Json* member(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Copies the list in its order and throws at the first element that does not fit. An empty list
// passes here and is refused only by isValid.
std::vector<int> integerList(const Json& value, const char* name) {
    if (!value.is_array())
        throw std::invalid_argument(std::string("scheduleData member ") + name + " is not a list");
    std::vector<int> list;
    list.reserve(value.size());
    for (const Json& element : value) {
        // A number held as floating point, such as 8.0, is refused although its value is whole.
        if (!element.is_number_integer())
            throw std::invalid_argument(std::string("scheduleData member ") + name + " holds a non-integer");
        // Out of int's range cannot be a schedule value, and must not wrap into one.
        const bool fits = element.is_number_unsigned()
                              ? element.get<unsigned long long>() <=
                                    static_cast<unsigned long long>(std::numeric_limits<int>::max())
                              : element.get<long long>() >= std::numeric_limits<int>::min() &&
                                    element.get<long long>() <= std::numeric_limits<int>::max();
        if (!fits)
            throw std::invalid_argument(std::string("scheduleData member ") + name + " is out of range");
        // Past the check, neither the signed read nor the narrowing can change the value;
        // 3000000000 has already thrown.
        const long long number = element.get<long long>();
        list.push_back(static_cast<int>(number));
    }
    return list;
}

// Both ends count as in range. The empty list needs its own test, because all_of is true for an
// empty range.
bool allIn(const std::vector<int>& list, int low, int high) {
    return !list.empty() &&
           std::all_of(list.begin(), list.end(), [&](int v) { return v >= low && v <= high; });
}

Json arrayOf(const std::vector<int>& list) {
    Json array = Json::array();
    for (const int value : list)
        array.push_back(value);
    return array;
}

} // namespace

// The first match decides: hours, then daysOfWeek, then daysOfMonth, which months turns from
// monthly into annual. An object with both hours and daysOfMonth is therefore daily, and its
// daysOfMonth is not even checked for integers.
ScheduleData ScheduleData::fromMap(const Json& object) {
    if (!object.is_object())
        throw std::invalid_argument("scheduleData is not an object");
    const Json* hours = member(object, "hours");
    const Json* daysOfWeek = member(object, "daysOfWeek");
    const Json* daysOfMonth = member(object, "daysOfMonth");
    const Json* months = member(object, "months");
    if (hours)
        return DailySchedule{integerList(*hours, "hours")};
    if (daysOfWeek)
        return WeeklySchedule{integerList(*daysOfWeek, "daysOfWeek")};
    // Months alone end up here too, since an annual schedule needs both lists.
    if (!daysOfMonth)
        throw std::invalid_argument("Invalid scheduleData JSON: " + object.dump());
    if (months)
        return AnnualSchedule{integerList(*months, "months"), integerList(*daysOfMonth, "daysOfMonth")};
    return MonthlySchedule{integerList(*daysOfMonth, "daysOfMonth")};
}

ScheduleData ScheduleData::fromJson(const QString& text) {
    Json decoded;
    // Decoding errors are turned into the exception type fromMap throws, so a caller has a single
    // type to catch for unreadable text and for a wrong shape.
    try {
        decoded = readJson(text.toStdString());
    } catch (const Json::exception& error) {
        throw std::invalid_argument(error.what());
    } catch (const JsonLimitError& error) {
        throw std::invalid_argument(error.what());
    }
    return fromMap(decoded);
}

std::optional<ScheduleData> ScheduleData::tryParse(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    try {
        ScheduleData schedule = fromJson(text);
        if (schedule.isValid())
            return schedule;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Each default holds one value per list and passes isValid: 8 o'clock, Monday, day 1, or January
// 1. Monthly leaves the switch so that the function also returns a schedule for a value outside
// the enumerators.
ScheduleData ScheduleData::defaultFor(FixedExpenseFrequency frequency) {
    switch (frequency) {
    case FixedExpenseFrequency::daily:
        return DailySchedule{{8}};
    case FixedExpenseFrequency::weekly:
        return WeeklySchedule{{1}};
    case FixedExpenseFrequency::monthly:
        break;
    case FixedExpenseFrequency::annual:
        return AnnualSchedule{{1}, {1}};
    }
    return MonthlySchedule{{1}};
}

QString ScheduleData::toJson() const {
    Json object = Json::object();
    // The lambda is compiled once per alternative. A kind added to the variant would fall into the
    // last branch, here and in isValid and firstList, so each of them needs a branch for it.
    std::visit(
        [&object](const auto& schedule) {
            using T = std::decay_t<decltype(schedule)>;
            if constexpr (std::is_same_v<T, DailySchedule>) {
                object["hours"] = arrayOf(schedule.hours);
            } else if constexpr (std::is_same_v<T, WeeklySchedule>) {
                object["daysOfWeek"] = arrayOf(schedule.daysOfWeek);
            } else if constexpr (std::is_same_v<T, MonthlySchedule>) {
                object["daysOfMonth"] = arrayOf(schedule.daysOfMonth);
            } else {
                object["months"] = arrayOf(schedule.months);
                object["daysOfMonth"] = arrayOf(schedule.daysOfMonth);
            }
        },
        m_kind);
    return QString::fromStdString(object.dump());
}

// The lists are checked separately, not as dates: an annual schedule with month 2 and day 31 is
// valid.
bool ScheduleData::isValid() const {
    return std::visit(
        [](const auto& schedule) {
            using T = std::decay_t<decltype(schedule)>;
            if constexpr (std::is_same_v<T, DailySchedule>)
                return allIn(schedule.hours, 0, 23);
            else if constexpr (std::is_same_v<T, WeeklySchedule>)
                return allIn(schedule.daysOfWeek, 1, 7);
            else if constexpr (std::is_same_v<T, MonthlySchedule>)
                return allIn(schedule.daysOfMonth, 1, 31);
            else
                return allIn(schedule.months, 1, 12) && allIn(schedule.daysOfMonth, 1, 31);
        },
        m_kind);
}

// The cast holds only while FixedExpenseFrequency numbers its values from 0 in the order of the
// alternatives in Kind: daily, weekly, monthly, annual. Reordering either one alone would silently
// give wrong frequencies.
FixedExpenseFrequency ScheduleData::frequency() const {
    return static_cast<FixedExpenseFrequency>(m_kind.index());
}

const std::vector<int>& ScheduleData::firstList() const {
    // The spelled-out return type keeps this a reference into m_kind; a deduced one would return a
    // copy, and the caller's reference would dangle.
    return std::visit(
        [](const auto& schedule) -> const std::vector<int>& {
            using T = std::decay_t<decltype(schedule)>;
            if constexpr (std::is_same_v<T, DailySchedule>)
                return schedule.hours;
            else if constexpr (std::is_same_v<T, WeeklySchedule>)
                return schedule.daysOfWeek;
            else if constexpr (std::is_same_v<T, MonthlySchedule>)
                return schedule.daysOfMonth;
            else
                return schedule.months;
        },
        m_kind);
}

} // namespace brixo
