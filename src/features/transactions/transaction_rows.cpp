/*
 * Turns sales records into what the transactions screen shows: the table's columns and cells, the
 * filter in words, the key-figure cards and the rows of the detail. The functions keep no state
 * and take the texts and lists they need as arguments. The table splits its work:
 * transactionsTable gives the values to sort by, transactionCellText the text to show, and the
 * Column enum ties the two together by index. Cards and detail rows both resolve a payment method
 * through findPaymentMethod and fall back to its stored id.
 */
#include "features/transactions/transaction_rows.h"

#include "core/components/date_presets.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"

#include <algorithm>

namespace brixo {
namespace {

// The order must match the column list in transactionsTable: an enumerator's number is the
// column's position there and the index that transactionCellText receives. Moving a column in one
// place alone would put texts under the wrong titles.
enum Column { date, sale, total, currency, payment, lines, change, user, reference, actions };

QString userName(const TransactionItem& item) {
    return item.user ? item.user->name : QString();
}

// Writes "$" whatever the sale's currency, so 12.5 reads "$12.50"; the detail names the currency
// in a row of its own.
QString money(double amount) {
    return QStringLiteral("$") + QString::number(amount, 'f', 2);
}

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

QString transactionCurrencyCode(const TransactionItem& item) {
    return item.currency ? item.currency->code : QStringLiteral("CUP");
}

SortableTable<TransactionItem> transactionsTable(const AppLocalizations& texts) {
    using Row = TransactionItem;
    // The sort values are the raw ones, not the cell texts: as text "10.00" would come before
    // "9.00". The item count becomes a double to compare as a number too.
    std::vector<SortableColumn<Row>> columns{
        {texts.sFecha(), [](const Row& r) { return SortValue(r.sale.createdAt); }},
        {texts.sVenta(), [](const Row& r) { return SortValue(r.sale.id); }, true},
        {texts.sTotal(), [](const Row& r) { return SortValue(r.sale.total); }, true},
        {texts.sMoneda(), [](const Row& r) { return SortValue(transactionCurrencyCode(r)); }},
        {texts.sPago(), [](const Row& r) { return SortValue(r.sale.paymentMethod); }},
        {texts.sArticulos(), [](const Row& r) { return SortValue(double(r.itemCount)); }, true},
        {texts.sCambio(), [](const Row& r) { return SortValue(r.sale.change); }, true},
        {texts.sUsuario(), [](const Row& r) { return SortValue(userName(r)); }},
        {texts.sRef(), [](const Row& r) { return SortValue(r.sale.evidence.value_or(QString())); }},
        {texts.sAcciones(), [](const Row&) { return SortValue(QString()); }, false, 100, false},
    };
    // The enumerator serves as the index of the opening sort column; false asks for descending
    // order.
    return SortableTable<Row>(std::move(columns), date, false);
}

QString transactionCellText(const TransactionItem& item, int column) {
    switch (Column(column)) {
    case date:
        return item.sale.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case sale:
        return item.sale.id;
    // No "$" before the total and the change: the currency column beside them names the sale's currency.
    case total:
        return CurrencyFormatter::formatPrice(item.sale.total);
    case currency:
        return transactionCurrencyCode(item);
    case payment:
        // The method's id as stored, since no list of methods is at hand here; the detail shows
        // the label instead.
        return item.sale.paymentMethod;
    case lines:
        return QString::number(item.itemCount);
    case change:
        // A sale without change reads "-" but still sorts as 0, because the column's sort value is
        // the plain number.
        return item.sale.change > 0 ? CurrencyFormatter::formatPrice(item.sale.change) : QStringLiteral("-");
    case user:
        return orDash(userName(item));
    case reference:
        return orDash(item.sale.evidence.value_or(QString()));
    case actions:
        return {};
    }
    // Reached for an index that is no column, such as 10: the ten columns run from 0 to 9.
    return {};
}

QString transactionsFilterDescription(const AppLocalizations& texts, const TransactionsFilterRecord& filter,
                                      const std::optional<std::vector<User>>& users,
                                      const std::optional<std::vector<CurrencyViewModel>>& currencies) {
    // The two lists serve only to turn an id into a code or a name; the payment method needs none,
    // as its id is written as it stands. An empty search text is passed on as none.
    return buildFilterDescription(
        texts,
        {{QStringLiteral("Fecha"), formatDateRange(texts, filter.startDate, filter.endDate)},
         {QStringLiteral("Pago"), filter.paymentMethod},
         {QStringLiteral("Moneda"),
          lookedUp(filter.currencyId, currencies,
                   [](const CurrencyViewModel& currency) { return currency.code; })},
         {QStringLiteral("Usuario"), lookedUp(filter.userId, users, [](const User& u) { return u.name; })},
         {texts.sBusqueda(),
          filter.searchQuery.isEmpty() ? std::nullopt : std::optional(filter.searchQuery)}});
}

// The pointer leads into `methods` itself, so it holds only while that vector lives and is not
// changed. With duplicate ids the first one wins.
const PaymentMethodModel* findPaymentMethod(const std::vector<PaymentMethodModel>& methods,
                                            const QString& id) {
    const auto found = std::find_if(methods.begin(), methods.end(),
                                    [&id](const PaymentMethodModel& m) { return m.id == id; });
    return found == methods.end() ? nullptr : &*found;
}

std::vector<TransactionKpiCard> transactionKpiCards(const AppLocalizations& texts,
                                                    const SalesSummary& summary,
                                                    const std::vector<PaymentMethodModel>& methods) {
    // Guards the division: no sales give 0, while 150 over 4 sales gives 37.5.
    const double average = summary.count < 1 ? 0.0 : summary.totalSales / double(summary.count);
    // Each of these cards fills either the amount or the value; the number of sales goes in as
    // text because it is not money.
    std::vector<TransactionKpiCard> cards{
        {texts.sTotal(), summary.totalSales, {}, QStringLiteral("point_of_sale"), {}, {}},
        {texts.sTransacciones(), {}, QString::number(summary.count), QStringLiteral("receipt"), {}, {}},
        {texts.sTicketPromedio2(), average, {}, QStringLiteral("trending_up"), {}, {}},
    };
    // The summary decides which cards appear, not the list of methods: an id that is missing from
    // the list still gets its card, titled with the id, so its amount is not lost.
    for (auto it = summary.byMethod.cbegin(); it != summary.byMethod.cend(); ++it) {
        const PaymentMethodModel* method = findPaymentMethod(methods, it.key());
        TransactionKpiCard card{method ? method->label : it.key(),
                                it.value(),
                                {},
                                QStringLiteral("payments"),
                                {},
                                method ? static_cast<quint32>(method->colorValue) : 0xFF9E9E9Eu};
        // An unknown method has no stored code and keeps just the named icon.
        if (method)
            card.iconCode = method->iconCode;
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<TransactionDetailRow> transactionDetailRows(const AppLocalizations& texts,
                                                        const TransactionItem& item,
                                                        const std::vector<PaymentMethodModel>& methods) {
    const Sale& s = item.sale;
    const PaymentMethodModel* method = findPaymentMethod(methods, s.paymentMethod);
    // Nine rows are always there; five more depend on the sale, so there are at most 14. An
    // optional row shifts those after it, so a row has no fixed index.
    std::vector<TransactionDetailRow> rows{
        {QStringLiteral("ID"), s.id, true},
        {QStringLiteral("Fecha"), s.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
        {QStringLiteral("Total"), money(s.total)},
        {QStringLiteral("Subtotal"), money(s.subtotal)},
    };
    if (s.discount > 0)
        rows.push_back({QStringLiteral("Descuento"), money(s.discount)});
    if (s.taxAmount > 0)
        rows.push_back({QStringLiteral("Impuesto"), money(s.taxAmount)});
    // The stored id stands in for a method that is not in the list.
    rows.push_back({texts.sMetodoDePago2(), method ? method->label : s.paymentMethod});
    rows.push_back({QStringLiteral("Moneda"), transactionCurrencyCode(item)});
    rows.push_back({QStringLiteral("Monto pagado"), money(s.amountPaid)});
    if (s.change > 0)
        rows.push_back({QStringLiteral("Cambio"), money(s.change)});
    rows.push_back({texts.sArticulos(), QString::number(item.itemCount)});
    rows.push_back({QStringLiteral("Usuario"), orDash(userName(item))});
    // Tests whether a reference is stored, not whether it has text; the table cell shows "-" for
    // an empty one instead.
    if (s.evidence)
        rows.push_back({QStringLiteral("Referencia"), *s.evidence});
    if (s.returnedTotal > 0)
        rows.push_back({QStringLiteral("Devoluciones"), money(s.returnedTotal)});
    return rows;
}

QString transactionDetailSubtitle(const AppLocalizations& texts, const TransactionItem& item) {
    // An id shorter than eight characters is shown whole.
    return texts.sInformacionDeLaVentaArg0(item.sale.id.left(8));
}

} // namespace brixo
