#pragma once

#include "core/components/inventory_item_view_model.h"
#include "core/formatting/cents.h"
#include "data/converters/sale_tax_breakdown.h"
#include "data/enums/discount_type.h"
#include "data/enums/send_strategy.h"
#include "data/records/tax.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// One line of a cart, at most one per product. The snapshot's sale price is the line's unit price and its
// area the line's preparation area. A line just added has no send strategy (read as notSent everywhere).
struct CartItemViewModel {
    Q_GADGET
    QML_VALUE_TYPE(cartItemViewModel)
    QML_UNCREATABLE("Made by the cart notifier.")
    Q_PROPERTY(QString productId READ productId)
    Q_PROPERTY(QString productName READ productName)
    Q_PROPERTY(QString areaId READ areaIdText)
    Q_PROPERTY(qint64 productStock READ productStock)
    Q_PROPERTY(double unitPrice READ unitPrice)
    Q_PROPERTY(qint64 quantity MEMBER quantity)
    Q_PROPERTY(QString discountType READ discountTypeName)
    Q_PROPERTY(double discountValue MEMBER discountValue)
    Q_PROPERTY(QString sendStrategy READ sendStrategyName)
    Q_PROPERTY(QString dependsOnProductId READ dependsOnProductIdText)
    Q_PROPERTY(QString notes READ notesText)
    Q_PROPERTY(double lineSubtotal READ lineSubtotal)
    Q_PROPERTY(double discountAmount READ discountAmount)
    Q_PROPERTY(double lineTotal READ lineTotal)

public:
    ProductViewModel product;
    qint64 quantity = 1;
    std::optional<DiscountType> discountType;
    double discountValue = 0.0;
    std::optional<SendStrategy> sendStrategy;
    std::optional<QString> dependsOnProductId;
    std::optional<QString> notes;

    // R(price × quantity).
    [[nodiscard]] double lineSubtotal() const;
    // Never more than the line subtotal: a percentage above 100 counts as 100.
    [[nodiscard]] double discountAmount() const;
    [[nodiscard]] double lineTotal() const;
    // The strategy as it acts: absent is notSent.
    [[nodiscard]] SendStrategy effectiveSendStrategy() const {
        return sendStrategy.value_or(SendStrategy::notSent);
    }
    [[nodiscard]] bool hasArea() const { return product.areaId && !product.areaId->isEmpty(); }

    [[nodiscard]] QString productId() const { return product.id; }
    [[nodiscard]] QString productName() const { return product.name; }
    [[nodiscard]] QString areaIdText() const { return product.areaId.value_or(QString()); }
    [[nodiscard]] qint64 productStock() const { return product.stock; }
    [[nodiscard]] double unitPrice() const { return product.unitaryPriceSell; }
    [[nodiscard]] QString discountTypeName() const;
    [[nodiscard]] QString sendStrategyName() const;
    [[nodiscard]] QString dependsOnProductIdText() const { return dependsOnProductId.value_or(QString()); }
    [[nodiscard]] QString notesText() const { return notes.value_or(QString()); }

    // "CartItemViewModel(product: ..., quantity: ..., ...)".
    [[nodiscard]] QString toString() const;
    bool operator==(const CartItemViewModel&) const = default;
};

// One open cart (a tab). The chosen customer lives in memory only; the discount is stored with the tab.
// Every active tax applies to the whole cart, on the discounted amount, each on the same base.
struct CartInstanceViewModel {
    Q_GADGET
    QML_VALUE_TYPE(cartInstanceViewModel)
    QML_UNCREATABLE("Made by the cart notifier.")
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QVariantList items READ itemList)
    Q_PROPERTY(int lineCount READ lineCount)
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(QString preSaleId READ preSaleIdText)
    Q_PROPERTY(QString selectedCustomerId READ selectedCustomerIdText)
    Q_PROPERTY(QString selectedCustomerName READ selectedCustomerNameText)
    Q_PROPERTY(QString discountType READ discountTypeName)
    Q_PROPERTY(double discountValue MEMBER discountValue)
    Q_PROPERTY(double cartSubtotal READ cartSubtotal)
    Q_PROPERTY(double itemsDiscountTotal READ itemsDiscountTotal)
    Q_PROPERTY(double subtotalAfterItemDiscounts READ subtotalAfterItemDiscounts)
    Q_PROPERTY(double globalDiscountAmount READ globalDiscountAmount)
    Q_PROPERTY(double totalDiscount READ totalDiscount)
    Q_PROPERTY(double taxableBase READ taxableBase)
    Q_PROPERTY(QVariantList taxes READ taxList)
    Q_PROPERTY(double totalTaxAmount READ totalTaxAmount)
    Q_PROPERTY(double grandTotal READ grandTotal)

public:
    QString id;
    QString name;
    QList<CartItemViewModel> items;
    bool isActive = false;
    std::optional<QString> preSaleId;
    std::optional<QString> selectedCustomerId;
    std::optional<QString> selectedCustomerName;
    std::optional<DiscountType> discountType;
    double discountValue = 0.0;
    QList<Tax> activeTaxes;

    [[nodiscard]] double cartSubtotal() const;
    [[nodiscard]] double itemsDiscountTotal() const;
    [[nodiscard]] double subtotalAfterItemDiscounts() const;
    // Never more than what the line discounts leave, and never below 0.
    [[nodiscard]] double globalDiscountAmount() const;
    [[nodiscard]] double totalDiscount() const;
    [[nodiscard]] double taxableBase() const;
    // One item per active tax, in list order.
    [[nodiscard]] SaleTaxBreakdown taxBreakdown() const;
    [[nodiscard]] double totalTaxAmount() const;
    [[nodiscard]] double grandTotal() const;
    // The sum of the active rates (16 % and 5 % give 21).
    [[nodiscard]] double taxRateSum() const;

    // The line of the product, or null.
    [[nodiscard]] const CartItemViewModel* lineOf(const QString& productId) const;
    [[nodiscard]] bool hasPreSale() const { return preSaleId && !preSaleId->isEmpty(); }

    [[nodiscard]] QVariantList itemList() const;
    [[nodiscard]] int lineCount() const { return static_cast<int>(items.size()); }
    [[nodiscard]] QString preSaleIdText() const { return preSaleId.value_or(QString()); }
    [[nodiscard]] QString selectedCustomerIdText() const { return selectedCustomerId.value_or(QString()); }
    [[nodiscard]] QString selectedCustomerNameText() const {
        return selectedCustomerName.value_or(QString());
    }
    [[nodiscard]] QString discountTypeName() const;
    // Each breakdown item as {taxId, name, rate, amount}.
    [[nodiscard]] QVariantList taxList() const;

    [[nodiscard]] QString toString() const;
    bool operator==(const CartInstanceViewModel&) const = default;
};

// Every open cart of the signed-in user and the one the counter shows (and every operation acts on).
struct CartStateViewModel {
    Q_GADGET
    QML_VALUE_TYPE(cartStateViewModel)
    QML_UNCREATABLE("Made by the cart notifier.")
    Q_PROPERTY(QVariantList instances READ instanceList)
    Q_PROPERTY(qint64 activeInstanceIndex MEMBER activeInstanceIndex)
    Q_PROPERTY(brixo::CartInstanceViewModel activeInstance READ activeInstance)

public:
    QList<CartInstanceViewModel> instances;
    qint64 activeInstanceIndex = 0;

    // The shown cart; an empty cart when the index is out of range (never once loaded).
    [[nodiscard]] CartInstanceViewModel activeInstance() const;
    [[nodiscard]] QVariantList instanceList() const;

    [[nodiscard]] QString toString() const;
    bool operator==(const CartStateViewModel&) const = default;
};

[[nodiscard]] size_t qHash(const CartItemViewModel& value, size_t seed = 0);
[[nodiscard]] size_t qHash(const CartInstanceViewModel& value, size_t seed = 0);
[[nodiscard]] size_t qHash(const CartStateViewModel& value, size_t seed = 0);

// The product snapshot's text form, as a line shows it.
[[nodiscard]] QString textOf(const ProductViewModel& product);

} // namespace brixo
