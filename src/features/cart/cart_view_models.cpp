/*
 * Works out a cart's money and gives the cart types their text, hash and QML list forms. The
 * amounts build on each other: line subtotals and discounts add up to the cart's, the cart-wide
 * discount applies to what the line discounts leave, and each tax applies to the base after both.
 * Nothing is cached, so every call computes from the current fields. Most steps round to cents
 * before the next one uses the result, so changing where rounding happens can change the totals.
 */
#include "features/cart/cart_view_models.h"

#include "data/records/text_form.h"

#include <QHashFunctions>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace brixo {

namespace {

// A discount of the kind and value on the base: a percentage of it (above 100 counts as 100), or a fixed
// amount limited to 0 … base (not rounded further).
double discountOn(double base, const std::optional<DiscountType>& kind, double value) {
    // Also protects the clamp below, whose upper bound must not be less than its lower one.
    if (!kind || value <= 0.0 || base <= 0.0)
        return 0.0;
    // 15 % of 59.97 is 8.9955, which becomes 9.00; a value of 150 takes off the whole base.
    if (*kind == DiscountType::percentage)
        return roundToCents(base * (std::min(value, 100.0) / 100.0));
    // A fixed 80.00 on a base of 50.00 gives 50.00, so the remainder never drops below zero.
    return std::clamp(value, 0.0, base);
}

// The element type must have a toString(). An empty list gives "[]".
template <class T> QString listText(const QList<T>& list) {
    QStringList parts;
    for (const T& element : list)
        parts.append(element.toString());
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// Each element is copied into its variant, so the result is a snapshot that doesn't follow later
// changes to the list.
template <class T> QVariantList variantList(const QList<T>& list) {
    QVariantList values;
    values.reserve(list.size());
    for (const T& element : list)
        values.append(QVariant::fromValue(element));
    return values;
}

// The QML properties are plain strings, so a missing value shows as an empty one.
template <class E> QString nameOrEmpty(const std::optional<E>& value) {
    return value ? toName(*value) : QString();
}

} // namespace

QString textOf(const ProductViewModel& product) {
    return TextForm("ProductViewModel")
        .add("id", product.id)
        .add("name", product.name)
        .add("code", product.code)
        .add("unitaryPriceBuy", product.unitaryPriceBuy)
        .add("unitaryPriceSell", product.unitaryPriceSell)
        .add("stock", product.stock)
        .add("stockMin", product.stockMin)
        .add("description", product.description)
        .add("areaId", product.areaId)
        .add("categoryId", product.categoryId)
        .add("active", product.active)
        .add("createdAt", product.createdAt)
        .add("updatedAt", product.updatedAt)
        .finish();
}

// Rounded per line, before any discount or sum: 3 × 19.99 gives 59.97.
double CartItemViewModel::lineSubtotal() const {
    return roundToCents(product.unitaryPriceSell * static_cast<double>(quantity));
}

double CartItemViewModel::discountAmount() const {
    return discountOn(lineSubtotal(), discountType, discountValue);
}

// Can't be negative, since the discount is at most the subtotal. The last rounding removes the
// binary residue of the subtraction: 59.97 less 9.00 is 50.97.
double CartItemViewModel::lineTotal() const {
    return roundToCents(lineSubtotal() - discountAmount());
}

QString CartItemViewModel::discountTypeName() const {
    return nameOrEmpty(discountType);
}

// Empty for a line with no strategy, unlike effectiveSendStrategy, which reads that as notSent.
QString CartItemViewModel::sendStrategyName() const {
    return nameOrEmpty(sendStrategy);
}

QString CartItemViewModel::toString() const {
    return TextForm("CartItemViewModel")
        .add("product", textOf(product))
        .add("quantity", quantity)
        .add("discountType", discountType)
        .add("discountValue", discountValue)
        .add("sendStrategy", sendStrategy)
        .add("dependsOnProductId", dependsOnProductId)
        .add("notes", notes)
        .finish();
}

// Adds the rounded line subtotals, so it matches the sum of the amounts shown per line. An empty
// cart gives 0.
double CartInstanceViewModel::cartSubtotal() const {
    double sum = 0.0;
    for (const CartItemViewModel& line : items)
        sum += line.lineSubtotal();
    return roundToCents(sum);
}

double CartInstanceViewModel::itemsDiscountTotal() const {
    double sum = 0.0;
    for (const CartItemViewModel& line : items)
        sum += line.discountAmount();
    return roundToCents(sum);
}

double CartInstanceViewModel::subtotalAfterItemDiscounts() const {
    return roundToCents(cartSubtotal() - itemsDiscountTotal());
}

// Taken on what the line discounts leave. With a subtotal of 100.00, line discounts of 10.00 and
// 10 % on the cart, it is 9.00, not 10.00.
double CartInstanceViewModel::globalDiscountAmount() const {
    return discountOn(subtotalAfterItemDiscounts(), discountType, discountValue);
}

double CartInstanceViewModel::totalDiscount() const {
    return roundToCents(itemsDiscountTotal() + globalDiscountAmount());
}

// Continuing that example, 100.00 less a total discount of 19.00 leaves 81.00 as the base for
// every tax.
double CartInstanceViewModel::taxableBase() const {
    return roundToCents(cartSubtotal() - totalDiscount());
}

// Taxes don't compound: on 81.00, 16 % gives 12.96 and 5 % gives 4.05, each rounded on its own.
SaleTaxBreakdown CartInstanceViewModel::taxBreakdown() const {
    const double base = taxableBase();
    QList<SaleTaxBreakdownItem> breakdown;
    breakdown.reserve(activeTaxes.size());
    for (const Tax& tax : activeTaxes)
        breakdown.append(
            SaleTaxBreakdownItem(tax.id, tax.name, tax.rate, roundToCents(base * (tax.rate / 100.0))));
    return SaleTaxBreakdown(std::move(breakdown));
}

// Adds the rounded items instead of applying taxRateSum, so the total equals the listed taxes. Two
// taxes of 2 % on 0.70 give 0.01 each and 0.02 together, where 4 % at once would give 0.03.
double CartInstanceViewModel::totalTaxAmount() const {
    double sum = 0.0;
    const SaleTaxBreakdown breakdown = taxBreakdown();
    for (const SaleTaxBreakdownItem& item : breakdown.items())
        sum += item.amount();
    return roundToCents(sum);
}

// In the example above, 81.00 plus 17.01 of tax is 98.01.
double CartInstanceViewModel::grandTotal() const {
    return roundToCents(taxableBase() + totalTaxAmount());
}

double CartInstanceViewModel::taxRateSum() const {
    double sum = 0.0;
    for (const Tax& tax : activeTaxes)
        sum += tax.rate;
    return sum;
}

// The pointer leads into this cart's own list. It is valid only while this object lives and its
// items are unchanged, so don't call this on a temporary cart.
const CartItemViewModel* CartInstanceViewModel::lineOf(const QString& productId) const {
    const auto found =
        std::find_if(items.cbegin(), items.cend(),
                     [&productId](const CartItemViewModel& line) { return line.product.id == productId; });
    return found == items.cend() ? nullptr : &*found;
}

QVariantList CartInstanceViewModel::itemList() const {
    return variantList(items);
}

QString CartInstanceViewModel::discountTypeName() const {
    return nameOrEmpty(discountType);
}

QVariantList CartInstanceViewModel::taxList() const {
    QVariantList list;
    // Kept in a named local so that the breakdown outlives the loop over its items.
    const SaleTaxBreakdown breakdown = taxBreakdown();
    for (const SaleTaxBreakdownItem& item : breakdown.items()) {
        list.append(QVariantMap{{QStringLiteral("taxId"), item.taxId()},
                                {QStringLiteral("name"), item.name()},
                                {QStringLiteral("rate"), item.rate()},
                                {QStringLiteral("amount"), item.amount()}});
    }
    return list;
}

QString CartInstanceViewModel::toString() const {
    return TextForm("CartInstanceViewModel")
        .add("id", id)
        .add("name", name)
        .add("items", listText(items))
        .add("isActive", isActive)
        .add("preSaleId", preSaleId)
        .add("selectedCustomerId", selectedCustomerId)
        .add("selectedCustomerName", selectedCustomerName)
        .add("discountType", discountType)
        .add("discountValue", discountValue)
        .add("activeTaxes", listText(activeTaxes))
        .finish();
}

// Returns a copy, so changing it doesn't change the state. The fallback cart has an empty id, no
// lines and no pre-sale.
CartInstanceViewModel CartStateViewModel::activeInstance() const {
    if (activeInstanceIndex < 0 || activeInstanceIndex >= instances.size())
        return {};
    return instances.at(activeInstanceIndex);
}

QVariantList CartStateViewModel::instanceList() const {
    return variantList(instances);
}

QString CartStateViewModel::toString() const {
    return TextForm("CartStateViewModel")
        .add("instances", listText(instances))
        .add("activeInstanceIndex", activeInstanceIndex)
        .finish();
}

// Covers the fields that operator== compares; a field added to the struct can be added here too,
// but nothing outside the comparison may be. Hashing has_value() as well keeps a missing note
// apart from an empty one.
size_t qHash(const CartItemViewModel& value, size_t seed) {
    return qHashMulti(seed, QStringLiteral("CartItemViewModel"), value.product, value.quantity,
                      value.discountType ? int(*value.discountType) : -1, value.discountValue,
                      value.sendStrategy ? int(*value.sendStrategy) : -1,
                      value.dependsOnProductId.value_or(QString()), value.dependsOnProductId.has_value(),
                      value.notes.value_or(QString()), value.notes.has_value());
}

// Missing and empty ids hash alike here, which is allowed: equal carts still get equal hashes, and
// operator== tells the others apart. The range hashes depend on order, as list equality does.
size_t qHash(const CartInstanceViewModel& value, size_t seed) {
    return qHashMulti(seed, QStringLiteral("CartInstanceViewModel"), value.id, value.name,
                      qHashRange(value.items.cbegin(), value.items.cend()), value.isActive,
                      value.preSaleId.value_or(QString()), value.selectedCustomerId.value_or(QString()),
                      value.selectedCustomerName.value_or(QString()),
                      value.discountType ? int(*value.discountType) : -1, value.discountValue,
                      qHashRange(value.activeTaxes.cbegin(), value.activeTaxes.cend()));
}

size_t qHash(const CartStateViewModel& value, size_t seed) {
    return qHashMulti(seed, QStringLiteral("CartStateViewModel"),
                      qHashRange(value.instances.cbegin(), value.instances.cend()),
                      value.activeInstanceIndex);
}

} // namespace brixo
