#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace brixo {

class FormGroup;

// A control's validator gives the key of the rule its value breaks ("required", "min", ...), or nothing.
using FormValidator = std::function<std::optional<QString>(const QVariant& value)>;
// A group's validator looks at the whole group and names the control it puts an error on.
struct GroupError {
    QString control;
    QString key;
};
using GroupValidator = std::function<std::optional<GroupError>(const FormGroup& group)>;

namespace validators {

// Absent, a blank text or an empty list.
[[nodiscard]] FormValidator required();
// A number below the minimum; no value passes (required reports that).
[[nodiscard]] FormValidator min(double minimum);
// A number below the minimum, or no value at all: both report "min".
[[nodiscard]] FormValidator atLeast(double minimum);
// The control named confirm must equal the control named source, else it gets "mustMatch".
[[nodiscard]] GroupValidator mustMatch(const QString& source, const QString& confirm);

} // namespace validators
} // namespace brixo
