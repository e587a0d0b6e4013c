#pragma once

#include "data/daos/purchases_dao.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

struct PurchaseItem;

// One line of the purchase form, held in memory until the purchase is saved. A line added with the picker
// names exactly one item; a line of an edited purchase keeps both stored ids, so it may name neither when
// its item is gone.
struct PurchaseLineDraft {
    std::optional<QString> ingredientId;
    std::optional<QString> productId;
    QString name;
    double quantity = 0.0;
    double unitPrice = 0.0;

    [[nodiscard]] double total() const { return quantity * unitPrice; }
    bool operator==(const PurchaseLineDraft&) const = default;
};

// The item chosen in the picker: a product or an ingredient.
struct PurchasePick {
    QString id;
    QString name;
    bool product = false;
};

// Adds `quantity` of the picked item at `unitPrice`: onto the first line of the same item at exactly the
// same price, in its place, else as a new line at the end. The same item at another price is its own line.
void addPurchaseLine(std::vector<PurchaseLineDraft>& lines, const PurchasePick& pick, double quantity,
                     double unitPrice);

// The label of a stored line: an ingredient's name from `names`, else "Ingrediente #" + id; without
// either id "Ítem eliminado"; else the product's name, else "Producto #" + id.
[[nodiscard]] QString purchaseLineName(const std::optional<QString>& ingredientId,
                                       const std::optional<QString>& productId,
                                       const QHash<QString, QString>& names);

// The lines of an edited purchase, in their stored order.
[[nodiscard]] std::vector<PurchaseLineDraft> purchaseLinesOf(const std::vector<PurchaseItem>& items,
                                                             const QHash<QString, QString>& names);

// The sum of the line totals in line order, not rounded.
[[nodiscard]] double purchaseTotal(const std::vector<PurchaseLineDraft>& lines);

// What the repository writes, in line order.
[[nodiscard]] std::vector<PurchaseItemInput> purchaseItemInputs(const std::vector<PurchaseLineDraft>& lines);

// The quantity before a line's unit price: the shortest text that reads back as the number, ".0" added
// when whole, then " × " ("3.0 × ", "2.5 × ").
[[nodiscard]] QString purchaseLineQuantityText(double quantity);

// The quantity and price fields keep the longest leading part of the entry that is digits with at most one
// point and two decimals ("12.345" keeps "12.34", "a1" keeps "").
[[nodiscard]] QString filterPurchaseNumber(const QString& edited);

// The step buttons of the quantity field, by 1. Up: a text that is no number counts as 0; whole results
// have no decimals ("3"), others two ("2.25"). Down: nothing (none) unless the number is above 0; a result
// not above 0 is "0".
[[nodiscard]] QString stepPurchaseQuantityUp(const QString& text);
[[nodiscard]] std::optional<QString> stepPurchaseQuantityDown(const QString& text);

// The quantity field's message: blank, no number or not above 0 refuses; a product's must be whole.
[[nodiscard]] std::optional<QString> purchaseQuantityError(const QString& text, bool product);
// The unit price field's message.
[[nodiscard]] std::optional<QString> purchaseUnitPriceError(const QString& text);

} // namespace brixo
