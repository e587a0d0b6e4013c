#pragma once

#include "data/daos/sales_records.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace brixo {

using ImageList = QList<QByteArray>;

// Today's sales: their sum, their number and the sum per payment-method id (no entry for a method without
// sales today).
struct DashboardKpis {
    double totalSales = 0.0;
    qint64 salesCount = 0;
    QMap<QString, double> byMethod;

    [[nodiscard]] static DashboardKpis fromSummary(const SalesSummary& summary);
    friend bool operator==(const DashboardKpis&, const DashboardKpis&) = default;
};

// One day with sales of the whole history.
struct SalesByDay {
    QDateTime date;
    double total = 0.0;
    qint64 count = 0;

    friend bool operator==(const SalesByDay&, const SalesByDay&) = default;
};

// One day with sales of one payment method.
struct PaymentByDay {
    QDateTime date;
    double total = 0.0;

    friend bool operator==(const PaymentByDay&, const PaymentByDay&) = default;
};

// A best seller of today; images absent when its product is gone.
struct TopProductItem {
    QString productId;
    QString name;
    QString code;
    qint64 quantity = 0;
    double revenue = 0.0;
    std::optional<ImageList> images;

    [[nodiscard]] bool hasImages() const { return images && !images->isEmpty(); }
    friend bool operator==(const TopProductItem&, const TopProductItem&) = default;
};

// A product or ingredient at or below its minimum stock.
struct StockAlert {
    QString id;
    QString name;
    QString code;
    double currentStock = 0.0;
    double minStock = 0.0;
    bool isIngredient = false;
    std::optional<ImageList> images;

    [[nodiscard]] bool hasImages() const { return images && !images->isEmpty(); }
    friend bool operator==(const StockAlert&, const StockAlert&) = default;
};

// "Name(field: value, ...)", every field in declaration order.
[[nodiscard]] QString toText(const DashboardKpis& kpis);
[[nodiscard]] QString toText(const SalesByDay& day);
[[nodiscard]] QString toText(const PaymentByDay& day);
[[nodiscard]] QString toText(const TopProductItem& item);
[[nodiscard]] QString toText(const StockAlert& alert);

[[nodiscard]] size_t qHash(const DashboardKpis& kpis, size_t seed = 0);
[[nodiscard]] size_t qHash(const SalesByDay& day, size_t seed = 0);
[[nodiscard]] size_t qHash(const PaymentByDay& day, size_t seed = 0);
[[nodiscard]] size_t qHash(const TopProductItem& item, size_t seed = 0);
[[nodiscard]] size_t qHash(const StockAlert& alert, size_t seed = 0);

} // namespace brixo
