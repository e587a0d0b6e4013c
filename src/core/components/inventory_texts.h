#pragma once

#include "data/enums/unit_type.h"

#include <QString>
#include <optional>

namespace brixo {

class AppLocalizations;

// A stock figure floored to two decimals: whole numbers without decimals, others with exactly two.
// The product with 100 is first rounded to 6 decimals, so 2.3 (stored as 2.2999…) shows 2.30.
[[nodiscard]] QString stockFigure(double stock);

[[nodiscard]] QString unitAbbreviation(UnitType unit);

// "12 in stock", or with a unit "2.34 kg in stock" (an ingredient's).
[[nodiscard]] QString stockLabel(const AppLocalizations& texts, double stock, std::optional<UnitType> unit);

// The stock chip of an item card: "3 available" when low, else "12 in stock".
[[nodiscard]] QString stockChipText(const AppLocalizations& texts, double stock, bool low);

// The subtitle of an item in the search list: unit price, then " · " and the stock label.
[[nodiscard]] QString searchSubtitle(const AppLocalizations& texts, double unitaryPriceBuy, double stock,
                                     std::optional<UnitType> unit);

} // namespace brixo
