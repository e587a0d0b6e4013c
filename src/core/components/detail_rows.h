#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace brixo {

// The rows a details dialog lists, each a map {icon, label} with either "value" (a text) or "amount"
// (money in the base currency).

[[nodiscard]] inline QVariantMap detailRow(const QString& icon, const QString& label) {
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}};
}

// Appends the row of a text only when the text is present.
inline void appendDetailRow(QVariantList& rows, const QString& icon, const QString& label,
                            const std::optional<QString>& value) {
    if (!value)
        return;
    QVariantMap row = detailRow(icon, label);
    row.insert(QStringLiteral("value"), *value);
    rows.append(row);
}

// A text field of a dialog's map as a record holds it: an empty text is none.
[[nodiscard]] inline std::optional<QString> presentText(const QVariant& value) {
    const QString text = value.toString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// A date-time field of a dialog's map: a missing or null one is none.
[[nodiscard]] inline std::optional<QDateTime> presentDateTime(const QVariant& value) {
    return value.isValid() && !value.isNull() ? std::optional(value.toDateTime()) : std::nullopt;
}

} // namespace brixo
