#pragma once

#include "data/enums/comanda_status.h"
#include "data/enums/send_strategy.h"

#include <QList>
#include <QString>
#include <optional>

namespace brixo {

// A cart line as its send-strategy control reads it.
struct StrategyLine {
    QString productId;
    QString productName;
    QString areaId;
    std::optional<SendStrategy> sendStrategy;
    QString dependsOnProductId;
};

// One choice of the dropdown: "notSent", "immediate" or "after:" + the awaited product's id.
struct StrategyOption {
    QString value;
    // The awaited product's name for an "after:" option, else empty.
    QString productName;
    friend bool operator==(const StrategyOption&, const StrategyOption&) = default;
};

// What a chosen option asks of the cart.
struct StrategyChoice {
    SendStrategy strategy = SendStrategy::notSent;
    QString dependsOnProductId;
    friend bool operator==(const StrategyChoice&, const StrategyChoice&) = default;
};

// A comanda of the cart's pre-sale as the control reads it: its status and the products it carries.
struct StrategyComanda {
    ComandaStatus status = ComandaStatus::pendiente;
    QList<QString> productIds;
};

[[nodiscard]] bool lineHasArea(const StrategyLine& line);

// Not sent, immediately, then one "after:" option per other line of the cart with an area, in cart order.
[[nodiscard]] QList<StrategyOption> strategyOptions(const StrategyLine& line,
                                                    const QList<StrategyLine>& cart);

// The option that shows the line's strategy; "after:" with an empty id when the line awaits nothing.
[[nodiscard]] QString currentStrategyOption(const StrategyLine& line);

// The request of an option; none for a value that names no option or a product not in the cart.
[[nodiscard]] std::optional<StrategyChoice> strategyChoice(const QString& value,
                                                           const QList<StrategyLine>& cart);

// Once a comanda holding the product is in preparation, ready or delivered its timing is fixed.
[[nodiscard]] bool fireTimeLocked(const QString& productId, const QList<StrategyComanda>& comandas);

// The chip under the dropdown: the fixed texts of the two active strategies, or empty for notSent (the
// localized "not rushed" text).
[[nodiscard]] QString strategyChipText(std::optional<SendStrategy> strategy);

} // namespace brixo
