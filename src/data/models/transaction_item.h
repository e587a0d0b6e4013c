#pragma once

#include "data/records/currency.h"
#include "data/records/sale.h"
#include "data/records/user.h"

#include <QMetaType>
#include <optional>

namespace brixo {

// A sale for the list of transactions, with what the list shows about it.
struct TransactionItem {
    Sale sale;
    std::optional<User> user;         // who served it; absent when the sale names none or the user is gone
    std::optional<Currency> currency; // absent when the sale names none or the currency is gone
    qint64 itemCount;                 // number of its sale_items rows, not the sum of their quantities

    friend bool operator==(const TransactionItem&, const TransactionItem&) = default;
};

} // namespace brixo

// The sale a list row hands to the transaction detail and to the return dialog.
Q_DECLARE_METATYPE(brixo::TransactionItem)
