#pragma once

#include "data/enums/discount_type.h"
#include "data/enums/unit_type.h"
#include "data/records/user.h"
#include "features/demo_data/demo_random.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

struct NewComanda;

// "Now" of a demo run; each step reads it when it runs.
using DemoClock = std::function<QDateTime()>;

struct ProductSeed {
    QString id;
    double price = 0.0;
    QString category;
    std::optional<QString> areaId;
    double weight = 0.0;
    bool isRetail = false;
};

struct IngredientSeed {
    QString id;
    UnitType unit = UnitType::piece;
    double cost = 0.0;
    QString supplier;
};

struct CustomerSeed {
    QString id;
    QDateTime joinedAt;
    std::optional<DiscountType> discountType;
    double discountValue = 0.0;
    double visitWeight = 0.0;
};

struct CurrencyInfo {
    QString currencyId;
    // Ascending, one per week; the stored exchange-rate rows.
    std::vector<std::pair<QDateTime, double>> rates;

    // The rate of the last entry at or before the time; the first entry's before them all.
    [[nodiscard]] double rateAt(const QDateTime& time) const;
};

struct CurrencySeed {
    QString baseCurrencyId;
    // EUR, then GBP.
    std::vector<std::pair<QString, CurrencyInfo>> byCode;

    [[nodiscard]] const CurrencyInfo* find(const QString& code) const;
};

// A sale of the history, in creation order: the returns are drawn from these.
struct SaleSeed {
    QString saleId;
    QDateTime createdAt;
};

// What one step of a demo run hands to the next, and to the trading history after the master data.
struct MockSeed {
    DemoDraws& random;
    // The users the wipe kept (newest first), then each demo user as it was created.
    std::vector<User> users;
    QHash<QString, QString> paymentMethodIds;
    CurrencySeed currencies;
    QString taxId;
    double taxRate = 8.25;
    QHash<QString, QString> areaIds;
    QHash<QString, QString> supplierIds;
    // By name, in catalogue order.
    std::vector<std::pair<QString, IngredientSeed>> ingredients;
    QHash<QString, QString> categoryIds;
    std::vector<ProductSeed> products;
    std::vector<CustomerSeed> customers;
    std::vector<SaleSeed> sales;
    // The last comanda number of each working turn and the next priority of each area. The run writes every
    // comanda after the wipe, so it numbers them as the comandas DAO would, without asking the file twice a
    // comanda.
    QHash<QString, qint64> lastComandaNumbers;
    QHash<QString, qint64> nextComandaPriorities;

    [[nodiscard]] const IngredientSeed* ingredient(const QString& name) const;
    // One roll over the users.
    [[nodiscard]] const User& pickUser();
    // The next number in the comanda's working turn and the next priority in its area.
    void numberComanda(NewComanda& comanda);
};

} // namespace brixo
