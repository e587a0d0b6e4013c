/*
 * Stops a command that cannot be carried out, by throwing PlainError at the first problem found.
 * checkCommand tests the ids and the entity type, then the target of a row write or the name of a
 * custom action, and last the numbers in the data. Numbers pass two sieves: a common magnitude
 * bound at any depth, then narrower ranges for the top-level fields listed in a table. No state is
 * kept and the command is left unchanged.
 */
#include "network/commands/command_checks.h"

#include "core/exceptions/dao_errors.h"
#include "network/commands/command.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace brixo {

namespace {

// A number that must also lie in a narrower range: outside it the action would write nonsense (a retention
// of minus a lifetime deletes every audit row, a negative reservation adds stock).
struct NumberRule {
    std::string_view entityType;
    // An empty action is a create or update of the entity.
    std::string_view action;
    std::string_view key;
    // Both bounds are inclusive: checkRanges refuses only what lies strictly outside them, so 0
    // passes a least of 0.
    double least;
    double most;
};

// Counted in days, 100 × 365 without leap days, because it caps daysToKeep.
constexpr double hundredYears = 36'500;

// A field that can arrive by a custom action and by a plain write needs a row for each, as
// initialCash has, since a rule matches only its exact action.
constexpr NumberRule numberRules[] = {
    {"auditLog", "deleteOldLogs", "daysToKeep", 0, hundredYears},
    {"workingTurn", "openTurn", "initialCash", 0, largestDataNumber},
    {"workingTurn", "closeTurn", "declaredCash", 0, largestDataNumber},
    {"workingTurn", "", "initialCash", 0, largestDataNumber},
    {"workingTurn", "", "declaredCash", 0, largestDataNumber},
    {"product", "reserveStock", "quantity", 0, largestDataNumber},
    {"product", "restoreStock", "quantity", 0, largestDataNumber},
    {"product", "deductStock", "quantity", 0, largestDataNumber},
};

[[noreturn]] void refuse(const QString& problem) {
    throw PlainError(QStringLiteral("Invalid command: ") + problem);
}

QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Gives nullopt both for an absent key and for a value that is not a text; callers cannot tell the
// two apart.
std::optional<QString> dataText(const Json& data, std::string_view key) {
    const auto found = data.find(key);
    if (found == data.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// Every number under the key, however deep in lists and maps, within the widest range.
void checkMagnitudes(std::string_view key, const Json& value) {
    // An explicit stack replaces recursion, so deep nesting in the data does not use up the call
    // stack.
    std::vector<const Json*> pending{&value};
    while (!pending.empty()) {
        const Json* next = pending.back();
        pending.pop_back();
        if (next->is_number()) {
            // The finiteness test is needed for NaN, which compares false with everything and
            // would slip past the magnitude test alone.
            if (!std::isfinite(next->get<double>()) || std::abs(next->get<double>()) > largestDataNumber)
                refuse(QStringLiteral("field %1 is out of range").arg(keyText(key)));
        } else if (next->is_structured()) {
            for (const Json& element : *next)
                pending.push_back(&element);
        }
    }
}

void checkRanges(const Command& command, const Json& data) {
    const QByteArray entity = command.entityType().toUtf8();
    const QByteArray action = command.type() == CommandType::custom
                                  ? command.customAction().value_or(QString()).toUtf8()
                                  : QByteArray();
    // An update of a workingTurn with initialCash -5 has an empty action, so it skips the openTurn
    // rule and is refused by the fourth one.
    for (const NumberRule& rule : numberRules) {
        if (rule.entityType != entity.constData() || rule.action != action.constData())
            continue;
        // Only the range is judged here; an absent or non-numeric field is passed over.
        const auto found = data.find(rule.key);
        if (found == data.end() || !found->is_number())
            continue;
        const double value = found->get<double>();
        if (value < rule.least || value > rule.most)
            refuse(QStringLiteral("field %1 must lie between %2 and %3")
                       .arg(keyText(rule.key), QString::number(rule.least, 'g', 16),
                            QString::number(rule.most, 'g', 16)));
    }
}

// A row write names its row; a setting is written only from a text key and a text value.
void checkTarget(const Command& command, const Json* data) {
    // The id in the data counts only when the command has no entityId at all; a blank entityId is
    // not replaced by it and is refused.
    const QString target =
        command.entityId().value_or(data ? dataText(*data, "id").value_or(QString()) : QString());
    if (isBlank(target))
        refuse(QStringLiteral("the row's id is missing"));
    if (command.type() == CommandType::delete_)
        return;
    if (!data)
        refuse(QStringLiteral("the row's data is missing"));
    if (command.entityType() == QLatin1String("appSetting")) {
        if (isBlank(dataText(*data, "key").value_or(QString())))
            refuse(QStringLiteral("field key must be a text"));
        // An empty value is accepted, unlike a blank key, because only its kind matters.
        if (!dataText(*data, "value"))
            refuse(QStringLiteral("field value must be a text"));
    }
}

} // namespace

void checkCommand(const Command& command) {
    if (isBlank(command.id()))
        refuse(QStringLiteral("the command id is missing"));
    if (command.id().size() > longestCommandId)
        refuse(QStringLiteral("the command id is too long"));
    if (isBlank(command.entityType()))
        refuse(QStringLiteral("the entity type is missing"));
    const std::optional<Json>& data = command.data();
    // Data that is a list or a plain value counts as no map, so a create or update carrying it is
    // refused as having no data.
    const Json* map = data && data->is_object() ? &*data : nullptr;
    if (command.type() == CommandType::custom) {
        if (isBlank(command.customAction().value_or(QString())))
            refuse(QStringLiteral("the action is missing"));
    } else {
        checkTarget(command, map);
    }
    if (!map)
        return;
    // The name reported is the top-level key, even when the offending number sits deep inside its
    // value.
    for (const auto& [key, value] : map->items())
        checkMagnitudes(key, value);
    checkRanges(command, *map);
}

} // namespace brixo
