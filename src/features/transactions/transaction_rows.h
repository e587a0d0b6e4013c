#pragma once

#include "core/components/currency_view_model.h"
#include "core/components/sortable_table.h"
#include "core/list_filters/list_filter_records.h"
#include "data/daos/sales_records.h"
#include "data/models/payment_method_model.h"
#include "data/models/transaction_item.h"

#include <QMetaType>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class AppLocalizations;

// The code a sale shows for its currency: "CUP" for a sale without one, whatever the base currency.
[[nodiscard]] QString transactionCurrencyCode(const TransactionItem& item);

// Date, sale, total, currency, payment, lines, change, user, reference, actions; opened newest first. The
// actions column neither sorts nor exports a value.
[[nodiscard]] SortableTable<TransactionItem> transactionsTable(const AppLocalizations& texts);
[[nodiscard]] QString transactionCellText(const TransactionItem& item, int column);

// "Fecha", "Pago" (the method's id as stored), "Moneda" (the currency's code), "Usuario" (the user's name)
// and "Búsqueda". A list that is none has not loaded (or failed): its entry reads "#" + id.
[[nodiscard]] QString transactionsFilterDescription(const AppLocalizations& texts,
                                                    const TransactionsFilterRecord& filter,
                                                    const std::optional<std::vector<User>>& users,
                                                    const std::optional<std::vector<CurrencyViewModel>>& currencies);

// One key-figure card: its title, an amount or a plain value, its icon (a named one, or a method's stored
// code), and the accent of a payment method (none: the card's default; grey for an unknown method).
struct TransactionKpiCard {
    QString title;
    std::optional<double> amount;
    QString value;
    QString iconName;
    std::optional<qint64> iconCode;
    std::optional<quint32> color;
};
// "Total", "Transacciones", "Ticket promedio" (0 below one sale), then one card per method of the summary.
[[nodiscard]] std::vector<TransactionKpiCard> transactionKpiCards(const AppLocalizations& texts,
                                                                  const SalesSummary& summary,
                                                                  const std::vector<PaymentMethodModel>& methods);

// One row of the detail: label and value; `copyable` for the id.
struct TransactionDetailRow {
    QString label;
    QString value;
    bool copyable = false;
    friend bool operator==(const TransactionDetailRow&, const TransactionDetailRow&) = default;
};
// The detail's rows; "Descuento", "Impuesto", "Cambio" and "Devoluciones" only above 0, "Referencia" for any
// stored reference, also an empty one. Money is "$" and two decimals.
[[nodiscard]] std::vector<TransactionDetailRow> transactionDetailRows(const AppLocalizations& texts,
                                                                      const TransactionItem& item,
                                                                      const std::vector<PaymentMethodModel>& methods);
// "Información de la venta #" and the first eight characters of the sale id.
[[nodiscard]] QString transactionDetailSubtitle(const AppLocalizations& texts, const TransactionItem& item);

// The method with that id, or none.
[[nodiscard]] const PaymentMethodModel* findPaymentMethod(const std::vector<PaymentMethodModel>& methods,
                                                          const QString& id);

} // namespace brixo
