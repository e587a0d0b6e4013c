/*
 * Turns purchase form input into lines, totals, texts and messages. Lines start either from a pick
 * through addPurchaseLine or from a stored purchase through purchaseLinesOf; purchaseTotal then
 * sums them and purchaseItemInputs reduces them to what gets written. The other functions serve
 * the number fields: one trims the entry, two step it by 1, and two return an error text or none.
 */
#include "features/purchases/purchase_lines.h"

#include "core/forms/brixo_validators.h"
#include "core/forms/number_parser.h"
#include "core/l10n/l10n.h"
#include "core/l10n/l10n_format.h"
#include "data/records/purchase_item.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace brixo {

namespace {

// A fraction brings two decimals, so 2.5 becomes "2.50".
QString stepText(double quantity) {
    return quantity == std::floor(quantity) ? QString::number(quantity, 'f', 0)
                                            : QString::number(quantity, 'f', 2);
}

double numberOr0(const QString& text) {
    return parseDecimal(text).value_or(0.0);
}

} // namespace

void addPurchaseLine(std::vector<PurchaseLineDraft>& lines, const PurchasePick& pick, double quantity,
                     double unitPrice) {
    // Only the id of the pick's own kind is compared. A line of the other kind holds none there,
    // and none is unequal to every id, so a product and an ingredient with equal ids stay apart.
    const auto sameItemAndPrice = [&pick, unitPrice](const PurchaseLineDraft& line) {
        const std::optional<QString>& id = pick.product ? line.productId : line.ingredientId;
        return id == pick.id && line.unitPrice == unitPrice;
    };
    const auto found = std::find_if(lines.begin(), lines.end(), sameItemAndPrice);
    if (found != lines.end()) {
        found->quantity += quantity;
        return;
    }
    PurchaseLineDraft line;
    (pick.product ? line.productId : line.ingredientId) = pick.id;
    line.name = pick.name;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    lines.push_back(std::move(line));
}

// The ingredient id wins when both are set. One hash serves both kinds, so an id has to be unique
// across ingredients and products for its label to be right.
QString purchaseLineName(const std::optional<QString>& ingredientId, const std::optional<QString>& productId,
                         const QHash<QString, QString>& names) {
    if (ingredientId)
        return names.value(*ingredientId, QStringLiteral("Ingrediente #") + *ingredientId);
    if (!productId)
        return currentL10n().sItemEliminado();
    return names.value(*productId, currentL10n().productNumberId(*productId));
}

std::vector<PurchaseLineDraft> purchaseLinesOf(const std::vector<PurchaseItem>& items,
                                               const QHash<QString, QString>& names) {
    std::vector<PurchaseLineDraft> lines;
    lines.reserve(items.size());
    for (const PurchaseItem& item : items)
        lines.push_back({item.ingredientId, item.productId,
                         purchaseLineName(item.ingredientId, item.productId, names), item.quantity,
                         item.unitaryPriceBuy});
    return lines;
}

double purchaseTotal(const std::vector<PurchaseLineDraft>& lines) {
    double total = 0.0;
    for (const PurchaseLineDraft& line : lines)
        total += line.total();
    return total;
}

std::vector<PurchaseItemInput> purchaseItemInputs(const std::vector<PurchaseLineDraft>& lines) {
    std::vector<PurchaseItemInput> inputs;
    inputs.reserve(lines.size());
    // The name stays behind: it is a label looked up for display.
    for (const PurchaseLineDraft& line : lines)
        inputs.push_back({line.ingredientId, line.productId, line.quantity, line.unitPrice});
    return inputs;
}

QString purchaseLineQuantityText(double quantity) {
    return formatReal(quantity) + QStringLiteral(" × ");
}

QString filterPurchaseNumber(const QString& edited) {
    // Every part of the pattern is optional, so it matches any entry, at worst with empty text:
    // "1.2.3" keeps "1.2" and "-5" keeps "". Being static, it is built once.
    static const QRegularExpression leading(QStringLiteral(R"(^[0-9]*\.?[0-9]{0,2})"));
    return leading.match(edited).captured(0);
}

QString stepPurchaseQuantityUp(const QString& text) {
    return stepText(numberOr0(text) + 1);
}

std::optional<QString> stepPurchaseQuantityDown(const QString& text) {
    const double quantity = numberOr0(text);
    // The negated test also stops a NaN, which quantity <= 0 would let through.
    if (!(quantity > 0))
        return std::nullopt;
    const double lowered = quantity - 1;
    // From "0.5" the result would be -0.5, so "0" is returned; "2.5" gives "1.50".
    return lowered > 0 ? stepText(lowered) : QStringLiteral("0");
}

std::optional<QString> purchaseQuantityError(const QString& text, bool product) {
    const AppLocalizations& texts = currentL10n();
    if (const auto refused = textValidators::positiveNumber(text, texts.sLaCantidadDebeSerMayorA0()))
        return refused;
    // The fallback 0 counts as whole, so text that is no number would pass the test below; the
    // positive check has to come first.
    const double quantity = parseDecimal(text).value_or(0.0);
    if (product && quantity != std::floor(quantity))
        return texts.validationInteger();
    return std::nullopt;
}

std::optional<QString> purchaseUnitPriceError(const QString& text) {
    return textValidators::positiveNumber(text, currentL10n().sElPrecioDebeSerMayorA0());
}

} // namespace brixo
