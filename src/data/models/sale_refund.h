#pragma once

#include "data/records/sale_item.h"

#include <QtGlobal>
#include <vector>

namespace brixo {

// What the customer paid for each line of a sale, in the lines' order: the sale's total shared over the lines
// in proportion to their totals, so that the cart-wide discount and the taxes fall on each line as they fell
// on the sale. Each running sum is rounded to cents, so the shares add up to the sale's total exactly.
// Lines that total nothing between them share nothing.
[[nodiscard]] std::vector<double> paidPerLine(double saleTotal, const std::vector<SaleItem>& lines);

// The refund of `quantity` more units of a line the customer paid `paid` for, after the units already
// returned: the paid amount is shared over the sold units the same way, so returning every unit, at once or
// unit by unit, gives back exactly what was paid. A line sold 0 times refunds its unit price per unit.
[[nodiscard]] double lineRefund(double paid, const SaleItem& line, qint64 quantity);

} // namespace brixo
