/*
 * Lets QML use the counter's free rule functions by converting arguments and results between Qt
 * variants and C++ types. The value strings tie three calls together: strategyOptions lists them,
 * currentStrategyOption gives the one a line has now, and strategyChoice turns a picked one into a
 * request for the cart. No state is kept between calls, so they may come in any order.
 */
#include "features/pos/pos_rules.h"

#include "core/l10n/l10n.h"
#include "features/pos/cart_tab_rules.h"
#include "features/pos/customer_picker_model.h"
#include "features/pos/discount_editor.h"
#include "features/pos/payment_calculator.h"
#include "features/pos/send_strategy_options.h"

#include <QVariantMap>

namespace brixo {
namespace {

// A missing key reads as an empty string, so a map without areaId gives a line without an area.
// The values must follow the field order of StrategyLine: four of the five are QStrings, and
// swapping two would still compile.
StrategyLine lineFrom(const QVariantMap& map) {
    return {map.value(QStringLiteral("productId")).toString(),
            map.value(QStringLiteral("productName")).toString(),
            map.value(QStringLiteral("areaId")).toString(),
            sendStrategyFromName(map.value(QStringLiteral("sendStrategy")).toString()),
            map.value(QStringLiteral("dependsOnProductId")).toString()};
}

QList<StrategyLine> linesFrom(const QVariantList& cart) {
    QList<StrategyLine> lines;
    for (const QVariant& entry : cart)
        lines.append(lineFrom(entry.toMap()));
    return lines;
}

} // namespace

bool PosRules::isNarrow(double width) const {
    return isNarrowPosLayout(width);
}

QString PosRules::productCountText(int lineCount) const {
    // The brixo:: is needed: the bare name would find this method first and call itself without
    // end.
    return brixo::productCountText(lineCount);
}

QString PosRules::cartNameError(const QString& text) const {
    switch (checkCartName(text)) {
    case CartNameCheck::tooShort:
        return currentL10n().sElNombreDebeTenerAlMenos2Caracteres();
    case CartNameCheck::tooLong:
        return currentL10n().sElNombreNoPuedeExceder30Caracteres();
    case CartNameCheck::ok:
        break;
    }
    return {};
}

QString PosRules::discountChipText(bool active, const QString& typeName, double value) const {
    return brixo::discountChipText(active, typeName, value);
}

double PosRules::customerListHeight(int count) const {
    return brixo::customerListHeight(count);
}

QString PosRules::strategyChipText(const QString& strategyName) const {
    return brixo::strategyChipText(sendStrategyFromName(strategyName));
}

QVariantList PosRules::strategyOptions(const QVariantMap& line, const QVariantList& cart) const {
    QVariantList options;
    for (const StrategyOption& option : brixo::strategyOptions(lineFrom(line), linesFrom(cart)))
        options.append(QVariantMap{{QStringLiteral("value"), option.value},
                                   {QStringLiteral("productName"), option.productName}});
    return options;
}

QString PosRules::currentStrategyOption(const QVariantMap& line) const {
    return brixo::currentStrategyOption(lineFrom(line));
}

QVariantMap PosRules::strategyChoice(const QString& value, const QVariantList& cart) const {
    const std::optional<StrategyChoice> choice = brixo::strategyChoice(value, linesFrom(cart));
    // QML receives an empty object, which still counts as true in JavaScript, so a caller has to
    // test a key such as strategy.
    if (!choice)
        return {};
    return {{QStringLiteral("strategy"), toName(choice->strategy)},
            {QStringLiteral("dependsOnProductId"), choice->dependsOnProductId}};
}

QString PosRules::taxLabel(const QString& name, double rate) const {
    // The rate is a percentage, not a fraction: 16 gives "(16.00%)", while 0.16 would read
    // "(0.16%)".
    return name + QStringLiteral(" (") + fixedDecimalText(rate, 2) + QStringLiteral("%)");
}

} // namespace brixo
