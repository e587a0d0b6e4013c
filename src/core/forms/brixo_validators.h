#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace brixo {

class AppLocalizations;

// Checks of plain text fields that no form control holds. Each gives the message to show, or nothing.
namespace textValidators {

[[nodiscard]] std::optional<QString> required(const std::optional<QString>& value, const QString& message);
// Accepts "," as the decimal separator, as the number fields do.
[[nodiscard]] std::optional<QString> positiveNumber(const std::optional<QString>& value,
                                                    const QString& message);
[[nodiscard]] std::optional<QString> email(const AppLocalizations& texts,
                                           const std::optional<QString>& value);

} // namespace textValidators

// The same checks for QML: an empty text means valid.
class BrixoValidators : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit BrixoValidators(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE QString required(const QVariant& value, const QString& message) const;
    Q_INVOKABLE QString positiveNumber(const QVariant& value, const QString& message) const;
    Q_INVOKABLE QString email(const QVariant& value) const;
};

} // namespace brixo
