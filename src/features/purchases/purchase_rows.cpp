/*
 * Joins purchases with their users' names and defines how the result is sorted, shown and
 * described. purchaseRows builds the rows, purchasesTable gives the columns their titles and sort
 * values, and purchaseCellText gives the visible text of a cell by column number.
 */
#include "features/purchases/purchase_rows.h"

#include "core/components/date_presets.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"

namespace brixo {
namespace {

// The order must match the columns in purchasesTable, because purchaseCellText turns a column's
// position into one of these values.
enum Column { date, id, user, total, notes };

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

std::vector<PurchaseRow> purchaseRows(const std::vector<Purchase>& purchases,
                                      const std::vector<User>& users) {
    // One pass over the users replaces a search per purchase. An id that is missing yields an
    // empty name.
    QHash<QString, QString> names;
    for (const User& u : users)
        names.insert(u.id, u.name);
    std::vector<PurchaseRow> rows;
    rows.reserve(purchases.size());
    for (const Purchase& purchase : purchases)
        rows.push_back({purchase, names.value(purchase.userId)});
    return rows;
}

SortableTable<PurchaseRow> purchasesTable(const AppLocalizations& texts) {
    using Row = PurchaseRow;
    // Sort values are the raw data, not the cell text: dates sort as dates and totals as numbers,
    // where "$" texts would not follow the amounts.
    std::vector<SortableColumn<Row>> columns{
        {texts.sFecha(), [](const Row& r) { return SortValue(r.purchase.createdAt); }},
        {QStringLiteral("ID"), [](const Row& r) { return SortValue(r.purchase.id); }, false, 200},
        {texts.sUsuario(), [](const Row& r) { return SortValue(r.userName); }},
        {texts.sTotal(), [](const Row& r) { return SortValue(r.purchase.total); }, true},
        {texts.sNotas(), [](const Row& r) { return SortValue(r.purchase.notes.value_or(QString())); }},
    };
    return SortableTable<Row>(std::move(columns), date, false);
}

// The dash belongs to the cell alone; the sort value of a missing user or note stays empty.
QString purchaseCellText(const PurchaseRow& row, int column) {
    const Purchase& p = row.purchase;
    switch (Column(column)) {
    case date:
        return p.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case id:
        return p.id;
    case user:
        return orDash(row.userName);
    case total:
        return QStringLiteral("$") + CurrencyFormatter::formatPrice(p.total);
    case notes:
        return orDash(p.notes.value_or(QString()));
    }
    return {};
}

QString purchasesFilterDescription(const AppLocalizations& texts, const PurchasesFilterRecord& filter,
                                   const std::optional<std::vector<User>>& users) {
    // An empty search is passed as none, so it is not mistaken for a search text.
    return buildFilterDescription(
        texts, {{QStringLiteral("Fecha"), formatDateRange(texts, filter.startDate, filter.endDate)},
                {QStringLiteral("Usuario"),
                 lookedUp(filter.userId, users, [](const User& user) { return user.name; })},
                {texts.sBusqueda(),
                 filter.searchQuery.isEmpty() ? std::nullopt : std::optional(filter.searchQuery)}});
}

} // namespace brixo
