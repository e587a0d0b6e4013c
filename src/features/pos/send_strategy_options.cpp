/*
 * Offers, reads back and resolves the send strategy of a cart line, using one string per option as
 * the shared key. The strings built by strategyOptions are the ones strategyChoice parses, and
 * currentStrategyOption builds the same form from a line's stored state, so the three must change
 * together. All functions work only on their arguments.
 */
#include "features/pos/send_strategy_options.h"

#include <algorithm>

namespace brixo {
namespace {

// Written in front of the awaited product's id and cut off again by its length, so both directions
// have to use this constant.
const QString afterPrefix = QStringLiteral("after:");

} // namespace

bool lineHasArea(const StrategyLine& line) {
    return !line.areaId.isEmpty();
}

QList<StrategyOption> strategyOptions(const StrategyLine& line, const QList<StrategyLine>& cart) {
    QList<StrategyOption> options{{QStringLiteral("notSent"), {}}, {QStringLiteral("immediate"), {}}};
    // Lines are compared by product id, so another line of the same product is left out too. For
    // line A in a cart of A, B with an area and C without one, the values are "notSent",
    // "immediate" and "after:B".
    for (const StrategyLine& other : cart)
        if (other.productId != line.productId && lineHasArea(other))
            options.append({afterPrefix + other.productId, other.productName});
    return options;
}

QString currentStrategyOption(const StrategyLine& line) {
    // A line without a stored strategy counts as notSent.
    switch (line.sendStrategy.value_or(SendStrategy::notSent)) {
    case SendStrategy::notSent:
        return QStringLiteral("notSent");
    case SendStrategy::immediate:
        return QStringLiteral("immediate");
    case SendStrategy::afterProductReady:
        break;
    }
    return afterPrefix + line.dependsOnProductId;
}

std::optional<StrategyChoice> strategyChoice(const QString& value, const QList<StrategyLine>& cart) {
    if (value == QStringLiteral("notSent"))
        return StrategyChoice{SendStrategy::notSent, {}};
    if (value == QStringLiteral("immediate"))
        return StrategyChoice{SendStrategy::immediate, {}};
    if (!value.startsWith(afterPrefix))
        return std::nullopt;
    const QString productId = value.mid(afterPrefix.size());
    // The id is looked up again because the cart may have changed since the options were listed.
    // "after:B" yields B while a line of B is in the cart, and none once it has gone.
    const auto awaited = std::find_if(
        cart.begin(), cart.end(), [&productId](const StrategyLine& l) { return l.productId == productId; });
    if (awaited == cart.end())
        return std::nullopt;
    return StrategyChoice{SendStrategy::afterProductReady, awaited->productId};
}

bool fireTimeLocked(const QString& productId, const QList<StrategyComanda>& comandas) {
    // One started comanda with the product is enough, even if others with it are still pending; an
    // empty list locks nothing.
    return std::any_of(comandas.begin(), comandas.end(), [&productId](const StrategyComanda& comanda) {
        const bool started = comanda.status == ComandaStatus::enPreparacion ||
                             comanda.status == ComandaStatus::listo ||
                             comanda.status == ComandaStatus::entregado;
        return started && comanda.productIds.contains(productId);
    });
}

QString strategyChipText(std::optional<SendStrategy> strategy) {
    switch (strategy.value_or(SendStrategy::notSent)) {
    case SendStrategy::afterProductReady:
        return QStringLiteral("Esperando dependencia");
    case SendStrategy::immediate:
        return QStringLiteral("Marchado inmediatamente");
    case SendStrategy::notSent:
        break;
    }
    return {};
}

} // namespace brixo
