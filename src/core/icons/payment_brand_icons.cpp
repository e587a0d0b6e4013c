/*
 * Holds the fixed list of payment brands with their ids and search keywords, finds a brand by id
 * and builds the path of its logo. The list is created on first use and shared by reference, while
 * a lookup by id returns a copy.
 */
#include "core/icons/payment_brand_icons.h"

namespace brixo {

// The name is also the base of the file name, so renaming an entry changes the file it points to.
QString PaymentBrandIconEntry::assetPath() const {
    return QStringLiteral("assets/icons/payment_brands/") + name + QStringLiteral(".svg");
}

const QList<PaymentBrandIconEntry>& paymentBrandIcons() {
    // The ids are stored as icon codes, so an id has to keep its brand. They have gaps and do not
    // follow the position: -15 is the fourteenth entry.
    static const QList<PaymentBrandIconEntry> entries{
        {-1, "paypal", {"pago", "payment", "online", "digital"}},
        {-2, "visa", {"tarjeta", "card", "credito", "debito"}},
        {-3, "mastercard", {"tarjeta", "card", "credito", "debito", "master"}},
        {-4, "apple_pay", {"pago", "apple", "movil", "nfc", "wallet"}},
        {-5, "google_pay", {"pago", "google", "movil", "nfc", "wallet", "gpay"}},
        {-6, "amazon_pay", {"pago", "amazon", "online", "ecommerce"}},
        {-7, "bitcoin", {"crypto", "cripto", "btc", "blockchain", "digital"}},
        {-8, "stripe", {"pago", "payment", "online", "gateway", "procesador"}},
        {-9, "amex", {"tarjeta", "card", "american", "express", "credito"}},
        {-10, "diners_club", {"tarjeta", "card", "diners", "club", "credito"}},
        {-11, "discover", {"tarjeta", "card", "discover", "credito"}},
        {-12, "jcb", {"tarjeta", "card", "jcb", "japan", "credito"}},
        {-13, "ethereum", {"crypto", "cripto", "eth", "blockchain", "digital"}},
        {-15, "pix", {"pago", "brasil", "instantaneo", "online", "digital"}},
        {-16, "venmo", {"pago", "usa", "online", "digital", "movil"}},
        {-17, "cash_app", {"pago", "square", "cash", "app", "online", "digital"}},
        {-20, "phonepe", {"pago", "india", "upi", "movil", "digital"}},
        {-21, "alipay", {"pago", "china", "online", "digital", "ali"}},
        {-22, "wechat", {"pago", "china", "wechat", "pay", "online", "digital"}},
        {-24, "binance", {"crypto", "cripto", "exchange", "bnb", "digital"}},
    };
    return entries;
}

// The entry's int id is widened for the comparison, so a large 64-bit code is not cut down to a
// brand's id.
std::optional<PaymentBrandIconEntry> paymentBrandById(qint64 id) {
    for (const auto& entry : paymentBrandIcons())
        if (entry.id == id)
            return entry;
    return std::nullopt;
}

} // namespace brixo
