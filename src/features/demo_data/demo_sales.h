#pragma once

#include "features/demo_data/mock_seed.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class Connection;

struct OrderLine {
    const ProductSeed* product = nullptr;
    qint64 quantity = 1;
};

struct SaleFigures {
    double subtotal = 0.0;
    double discount = 0.0; // the lines' and the sale's
    double taxAmount = 0.0;
    double total = 0.0;
};

// The sale's discount (its percentage on what the line discounts leave), tax and total, each to cents.
[[nodiscard]] SaleFigures saleFigures(double subtotal, double lineDiscounts, std::optional<double> percentage,
                                      double taxRate);

// A basket for the time of day: drinks, sweets, food or a retail good, by product popularity. One line per
// product in order of first pick; bar and bakery items may get an extra unit.
[[nodiscard]] std::vector<OrderLine> buildOrder(MockSeed& seed, const QDateTime& saleTime);

struct SaleTotal {
    double total = 0.0;
    bool paidInCash = false;
};

// One paid sale of the history with its paid pre-sale and its comandas, in the turn; simulated sales leave
// stock alone. Its total, which the caller adds to the turn; nothing for an empty basket.
std::optional<SaleTotal> createSale(Connection& connection, MockSeed& seed, const QDateTime& saleTime,
                                    const QString& workingTurnId, bool isToday, const QDateTime& now);

} // namespace brixo
