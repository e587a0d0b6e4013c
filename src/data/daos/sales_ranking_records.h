/*
 * Plain result rows for the sales rankings, customer figures and stock value, with no behaviour
 * beyond comparison. Each type compares member by member, so two results are equal only when every
 * field is.
 */
#pragma once

#include <QString>
#include <optional>

namespace brixo {

struct TopProductRow {
    QString code;      // "-" for lines whose product was deleted
    QString name;      // "Producto eliminado" for those
    QString productId; // empty for those
    qint64 quantity = 0;
    double revenue = 0.0;

    // Amounts are compared exactly, without tolerance: sums that differ only by floating-point
    // rounding count as different rows.
    friend bool operator==(const TopProductRow&, const TopProductRow&) = default;
};

struct TopCustomerRow {
    QString customerId;
    QString name;
    std::optional<QString> phone;
    qint64 purchaseCount = 0;
    double totalSpent = 0.0;

    // Two missing phones are equal, but a missing phone differs from an empty one.
    friend bool operator==(const TopCustomerRow&, const TopCustomerRow&) = default;
};

struct CustomerStats {
    double assignmentRate = 0.0; // percent of the sales that name a customer
    qint64 salesWithCustomer = 0;
    qint64 salesWithoutCustomer = 0;
    qint64 totalSales = 0;
    qint64 uniqueCustomers = 0;

    friend bool operator==(const CustomerStats&, const CustomerStats&) = default;
};

struct SellerSales {
    qint64 count = 0;
    double total = 0.0;
    QString userName;

    friend bool operator==(const SellerSales&, const SellerSales&) = default;
};

struct DeadStockProduct {
    QString code;
    QString name;
    QString productId;
    // Signed, so a stock below zero can be held as it is.
    qint64 stock = 0;

    friend bool operator==(const DeadStockProduct&, const DeadStockProduct&) = default;
};

struct StockValuation {
    double ingredientsValue = 0.0;
    double productsValue = 0.0;
    double totalValue = 0.0;

    friend bool operator==(const StockValuation&, const StockValuation&) = default;
};

} // namespace brixo
