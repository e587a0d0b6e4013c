/*
 * Builds in memory the JSON a client would receive for a whole shop, with sizes fixed at program
 * start. Rows refer to each other by ids computed from their index, not looked up, so the loops
 * depend on the same prefixes and counts. Modulo arithmetic keeps the product and ingredient
 * references inside the generated ranges, and all content but the time texts is the same on every
 * run of one size.
 */
#pragma once

#include "data/records/json_value.h"
#include "support/smoke_run.h"

#include <QDateTime>
#include <string>

namespace brixo::bench {

// A client PC's snapshot of a shop as the server sends it: one user and turn, then 50,000 rows (products
// with their recipes, ingredients, sales with their lines, audit entries); on a smoke run a fiftieth of them,
// but the 200 products a delta page of the replica benchmark changes.
inline const int productCount = fixtureSize(2000, 200);
// Full size: 2000 products + 4000 recipe lines + 1000 ingredients + 14000 sales + 28000 sale lines
// + 1000 audit entries = 50,000 rows.
inline constexpr int recipeLinesPerProduct = 2;
// Not constexpr, because fixtureSize reads the environment; the value is settled during static
// initialization, so the smoke variable must be set before the process starts.
inline const int ingredientCount = fixtureSize(1000, 20);
inline const int saleCount = fixtureSize(14000, 280);
inline constexpr int linesPerSale = 2;
// Must not exceed saleCount: audit entry a names sale a as its entity.
inline const int auditCount = fixtureSize(1000, 20);

// Formats the moment in the local time zone, so the same seconds give different text on PCs in
// different zones.
inline std::string iso(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(Qt::ISODateWithMs).toStdString();
}

// Joins prefix and number: id("p", 7) is "p7". Case matters, since "p" makes a product's id and
// "P" its code.
inline std::string id(const char* prefix, int n) {
    // Appended, not added: GCC 12 warns falsely about string + string.
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// The snapshot as the server sends it: one user and turn, then the 50,000 rows.
inline Json snapshot() {
    Json products = Json::array();
    Json recipe = Json::array();
    for (int p = 0; p < productCount; ++p) {
        products.push_back({{"id", id("p", p)},
                            {"name", "Producto " + std::to_string(p)},
                            {"code", id("P", p)},
                            {"unitaryPriceBuy", 4.5},
                            {"unitaryPriceSell", 9.9},
                            {"stock", 100},
                            {"stockMin", 5},
                            {"description", nullptr},
                            {"active", true},
                            {"createdAt", iso(1735689600 + p)},
                            {"updatedAt", nullptr}});
        // Product p takes ingredients 2p and 2p + 1, wrapped at the ingredient count. With 1000
        // ingredients, product 499 takes i998 and i999 and product 500 starts again at i0, so each
        // ingredient serves four products.
        for (int r = 0; r < recipeLinesPerProduct; ++r)
            recipe.push_back({{"productId", id("p", p)},
                              {"ingredientId", id("i", (p * recipeLinesPerProduct + r) % ingredientCount)},
                              {"quantity", 0.25}});
    }
    Json ingredients = Json::array();
    for (int i = 0; i < ingredientCount; ++i)
        ingredients.push_back({{"id", id("i", i)},
                               {"name", "Insumo " + std::to_string(i)},
                               {"code", id("I", i)},
                               {"unitaryPriceBuy", 1.5},
                               {"stock", 500.0},
                               {"stockMin", 10.0},
                               {"unit", "piece"},
                               {"createdAt", iso(1735689600 + i)},
                               {"updatedAt", nullptr}});
    Json sales = Json::array();
    Json lines = Json::array();
    for (int s = 0; s < saleCount; ++s) {
        // The amounts are literals that match the lines below: 2 lines of 9.9 make 19.8, and 20.0
        // paid leaves 0.2 change. Changing linesPerSale or the price means changing them too.
        // Sales are spaced 60 seconds apart.
        sales.push_back({{"id", id("s", s)},
                         {"subtotal", 19.8},
                         {"total", 19.8},
                         {"paymentMethod", "cash"},
                         {"amountPaid", 20.0},
                         {"change", 0.2},
                         {"createdAt", iso(1735689600 + 60 * s)},
                         {"workingTurnId", "w1"},
                         {"exchangeRate", 1.0},
                         {"returnedTotal", 0.0}});
        // Sale s sells products s and s + 1, wrapped at the product count: of 2000 products, sale
        // 1999 sells p1999 and p0. The line ids add the position to the sale's id, as in "s5-0"
        // and "s5-1".
        for (int l = 0; l < linesPerSale; ++l)
            lines.push_back({{"id", id("s", s) + "-" + std::to_string(l)},
                             {"saleId", id("s", s)},
                             {"productId", id("p", (s + l) % productCount)},
                             {"quantity", 1},
                             {"price", 9.9},
                             {"total", 9.9},
                             {"returnedQuantity", 0}});
    }
    Json audit = Json::array();
    for (int a = 0; a < auditCount; ++a)
        audit.push_back({{"id", id("g", a)},
                         {"action", "create"},
                         {"entityType", "sale"},
                         {"entityId", id("s", a)},
                         {"details", "Total: 19.80"},
                         {"userId", "u1"},
                         {"userName", "Ana"},
                         {"userRole", "admin"},
                         {"createdAt", iso(1735689600 + a)}});
    // Json::array keeps the single user and the single turn as one-row lists; bare braces around
    // name and value pairs would build an object. Their ids "u1" and "w1" are the ones the audit
    // entries and sales above refer to.
    return {{"users", Json::array({{{"id", "u1"},
                                    {"name", "Ana"},
                                    {"password", "hash"},
                                    {"role", "admin"},
                                    {"modules", Json::array({"pos", "reports"})}}})},
            {"workingTurns", Json::array({{{"id", "w1"},
                                           {"openedByUserId", "u1"},
                                           {"startTime", iso(1735689600)},
                                           {"initialCash", 100.0}}})},
            {"products", products},
            {"ingredients", ingredients},
            {"productIngredients", recipe},
            {"sales", sales},
            {"saleItems", lines},
            {"auditLogs", audit}};
}

} // namespace brixo::bench
