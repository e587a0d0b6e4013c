#pragma once

#include "core/list_filters/list_filter.h"

namespace brixo {

// The filters of the seven list screens. All but the transactions' one live for the run, so a screen
// opened again finds its dates, choices and search still in force.

// Drop-down: movementType.
class StockMovementsFilter : public ListFilterOf<StockMovementsFilterRecord> {
    Q_OBJECT
    QML_ELEMENT
public:
    using ListFilterOf::ListFilterOf;
    void setMovementType(std::optional<MovementType> type);
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

// Drop-downs: reason, entityType.
class MermasFilter : public ListFilterOf<MermasFilterRecord> {
    Q_OBJECT
    QML_ELEMENT
public:
    using ListFilterOf::ListFilterOf;
    void setReason(std::optional<MermaReason> reason);
    void setEntityType(std::optional<StockEntityType> type);
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

// Drop-down: userId.
class PurchasesFilter : public ListFilterOf<PurchasesFilterRecord> {
    Q_OBJECT
    QML_ELEMENT
public:
    using ListFilterOf::ListFilterOf;
    void setUser(std::optional<QString> userId);
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

// Drop-downs: reason, userId.
class ReturnsFilter : public ListFilterOf<ReturnsFilterRecord> {
    Q_OBJECT
    QML_ELEMENT
public:
    using ListFilterOf::ListFilterOf;
    void setReason(std::optional<ReturnReason> reason);
    void setUser(std::optional<QString> userId);
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

// Drop-downs: category, active ("true", "false"); no dates.
class FixedExpensesFilter : public ListFilterOf<FixedExpensesFilterRecord> {
    Q_OBJECT
    QML_ELEMENT
public:
    using ListFilterOf::ListFilterOf;
    void setActive(std::optional<bool> active);
    void setCategory(std::optional<QString> category);
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

// Drop-downs: category, userId.
class ExpensesFilter : public ListFilterOf<ExpensesFilterRecord> {
    Q_OBJECT
    QML_ELEMENT
public:
    using ListFilterOf::ListFilterOf;
    void setCategory(std::optional<QString> category);
    void setUser(std::optional<QString> userId);
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

// Drop-downs: paymentMethod, currencyId, userId. It goes with its screen: each visit starts afresh.
class TransactionsFilter : public ListFilterOf<TransactionsFilterRecord> {
    Q_OBJECT
    QML_ELEMENT
public:
    using ListFilterOf::ListFilterOf;
    Q_INVOKABLE void setDateRange(const QDateTime& start, const QDateTime& end) { setRange(start, end); }
    void setPaymentMethod(std::optional<QString> methodId);
    void setCurrency(std::optional<QString> currencyId);
    void setUser(std::optional<QString> userId);
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

} // namespace brixo
