#pragma once

namespace brixo {

class CustomActionTable;

// "preSale": createPreSale, markAsPaid, markAsCancelled, resetToActive.
void addPreSaleActions(CustomActionTable& table);

} // namespace brixo
