#pragma once

namespace brixo {

class CustomActionTable;

// "sale": createSale, checkout, getTotalSalesByDateRange.
void addSaleActions(CustomActionTable& table);

} // namespace brixo
