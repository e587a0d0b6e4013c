/*
 * Filters the product list into three row lists, one independent pass each, so a product can
 * appear in more than one of them and an empty list gives empty results.
 */
#include "features/reports/product_report_rows.h"

namespace brixo {

std::vector<LowStockRow> lowStockRows(const std::vector<Product>& products) {
    std::vector<LowStockRow> rows;
    for (const Product& p : products)
        if (p.stock <= p.stockMin)
            rows.push_back(
                {p.id, p.name, p.code, p.unitaryPriceBuy, p.unitaryPriceSell, p.stock, p.stockMin});
    return rows;
}

// With a minimum of 10, stock 50 is left out and 51 is listed; with 20, 60 is left out and 61 is
// listed.
std::vector<OverstockRow> overstockRows(const std::vector<Product>& products) {
    std::vector<OverstockRow> rows;
    for (const Product& p : products)
        if (p.stockMin > 0 && p.stock > 3 * p.stockMin && p.stock > 50)
            rows.push_back({p.id, p.name, p.code, p.unitaryPriceBuy, p.stock, p.stockMin});
    return rows;
}

std::vector<NegativeMarginRow> negativeMarginRows(const std::vector<Product>& products) {
    std::vector<NegativeMarginRow> rows;
    for (const Product& p : products)
        if (p.unitaryPriceBuy > 0 && p.unitaryPriceSell <= p.unitaryPriceBuy)
            rows.push_back({p.id, p.name, p.unitaryPriceBuy, p.unitaryPriceSell});
    return rows;
}

} // namespace brixo
