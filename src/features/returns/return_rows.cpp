/*
 * Shapes returns for display: a sortable table, the text of its cells, a description of the active
 * filter and the map behind the detail view. Sorting and cell text are separate paths that meet
 * only in the column position, so a date sorts as a value while its cell holds formatted text.
 */
#include "features/returns/return_rows.h"

#include "core/components/date_presets.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"
#include "data/enums/labels/enum_labels.h"
#include "data/enums/stored_enum.h"

#include <QVariantMap>

namespace brixo {
namespace {

// The order must match the column list in returnsTable: an enumerator is both the index that
// returnCellText receives and the position of the initial sort column.
enum Column { date, id, sale, reason, total };

} // namespace

SortableTable<SaleReturn> returnsTable(const AppLocalizations& texts) {
    std::vector<SortableColumn<SaleReturn>> columns{
        {texts.sFecha(), [](const SaleReturn& r) { return SortValue(r.createdAt); }},
        {texts.sDevolucion(), [](const SaleReturn& r) { return SortValue(r.id); }},
        {texts.sVenta(), [](const SaleReturn& r) { return SortValue(r.saleId); }},
        {texts.sMotivo(), [](const SaleReturn& r) { return SortValue(label(r.reason)); }},
        {texts.sTotal(), [](const SaleReturn& r) { return SortValue(r.total); }, true},
    };
    return SortableTable<SaleReturn>(std::move(columns), date, false);
}

QString returnCellText(const SaleReturn& saleReturn, int column) {
    switch (Column(column)) {
    case date:
        return saleReturn.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case id:
        return saleReturn.id;
    case sale:
        return saleReturn.saleId;
    case reason:
        // The badge draws the reason from its stored name.
        return toName(saleReturn.reason);
    case total:
        // The minus marks money handed back; returnDetail shows the same total without it.
        return QStringLiteral("-$") + CurrencyFormatter::formatPrice(saleReturn.total);
    }
    // Reached for a column outside the enumeration, which gives an empty cell.
    return {};
}

QString returnsFilterDescription(const AppLocalizations& texts, const ReturnsFilterRecord& filter,
                                 const std::optional<std::vector<User>>& users) {
    // An entry without a value is passed as nullopt, so a filter without a reason or with an empty
    // search supplies none for it.
    return buildFilterDescription(
        texts,
        {{QStringLiteral("Fecha"), formatDateRange(texts, filter.startDate, filter.endDate)},
         {QStringLiteral("Motivo"), filter.reason ? std::optional(label(*filter.reason)) : std::nullopt},
         {QStringLiteral("Usuario"),
          lookedUp(filter.userId, users, [](const User& user) { return user.name; })},
         {texts.sBusqueda(),
          filter.searchQuery.isEmpty() ? std::nullopt : std::optional(filter.searchQuery)}});
}

QVariantMap returnDetail(const SaleReturn& saleReturn) {
    // The total bypasses CurrencyFormatter: 1234.5 becomes "$1234.50".
    QVariantMap detail{
        {QStringLiteral("id"), saleReturn.id},
        {QStringLiteral("createdAt"), saleReturn.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
        {QStringLiteral("saleId"), saleReturn.saleId},
        {QStringLiteral("reason"), label(saleReturn.reason)},
        {QStringLiteral("total"), QStringLiteral("$") + QString::number(saleReturn.total, 'f', 2)}};
    if (saleReturn.notes)
        detail.insert(QStringLiteral("notes"), *saleReturn.notes);
    return detail;
}

} // namespace brixo
