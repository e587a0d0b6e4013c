#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// The icon a tax shows and starts with when it has none, and the colour a new tax starts with.
inline constexpr qint64 defaultTaxIconCode = 984391;
inline constexpr qint64 defaultTaxColor = 4279858898;

// The rate field keeps a text of digits with at most one point; anything else empties it.
[[nodiscard]] QString filterTaxRateText(const QString& text);

// What the dialog's save checks: the trimmed name, the rate (an unreadable or empty text counts as 0) and
// the first failing check's message, empty when both pass.
struct TaxInput {
    QString name;
    double rate = 0;
    QString error;
};
[[nodiscard]] TaxInput checkTaxInput(const QString& name, const QString& rateText);

// The note as stored: trimmed, none when blank.
[[nodiscard]] std::optional<QString> storedTaxNote(const QString& note);

// A picked day as stored: its local midnight.
[[nodiscard]] QDateTime storedTaxDay(QDate day);

// "18.00%".
[[nodiscard]] QString taxRateText(double rate);
// The rate field's first text: the rate with two decimals.
[[nodiscard]] QString taxRateFieldText(double rate);
// "05/03/2026".
[[nodiscard]] QString taxDateText(const QDateTime& date);
// "05/03/2026 → 10/03/2026", "Desde 05/03/2026", "Hasta 10/03/2026", or empty without dates (the card then
// shows no range line).
[[nodiscard]] QString taxRangeText(const std::optional<QDateTime>& start,
                                   const std::optional<QDateTime>& end);
// The same for the detail dialog, where no dates read "Indefinida".
[[nodiscard]] QString taxValidityText(const std::optional<QDateTime>& start,
                                      const std::optional<QDateTime>& end);

} // namespace brixo
