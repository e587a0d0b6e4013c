#pragma once

#include "data/records/record_json.h"

#include <QString>
#include <initializer_list>

namespace brixo {

// A real number as the audit details write it: the shortest text that reads back as the same number,
// and a whole number keeps ".0" ("16.0", "2.5").
[[nodiscard]] QString realNumberText(double value);
// Two decimals ("100.00").
[[nodiscard]] QString twoDecimalsText(double value);
// The audit details of a drop on the comanda board: the area and how many comandas it reordered.
[[nodiscard]] QString comandaReorderDetails(const QString& areaId, std::size_t reordered);
// The keys a capture carries, in the order given, with the entity's own value forms.
[[nodiscard]] Json pickKeys(const Json& entity, std::initializer_list<const char*> keys);

} // namespace brixo
