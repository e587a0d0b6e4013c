/*
 * Turns waste records into list rows, searches those rows and defines how the table sorts and
 * prints them. joinMermas builds each row once, with its search text ready; searchMermas then only
 * compares strings and shares the same row pointers. mermasTable supplies the sort values and
 * mermaCellText the printed text, tied together by the column number.
 */
#include "features/mermas/merma_rows.h"

#include "core/l10n/app_localizations.h"
#include "data/enums/labels/enum_labels.h"
#include "data/enums/stored_enum.h"

namespace brixo {
namespace {

// The order must match the column list in mermasTable, since mermaCellText casts the table's
// column number to this enum. Moving a column in one place only would print cells under the wrong
// heading.
enum Column { date, id, reason, type, item, quantity, description };

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

std::vector<MermaListRow> joinMermas(std::vector<Merma> mermas, const StockItemNames& names) {
    std::vector<MermaListRow> rows;
    rows.reserve(mermas.size());
    for (Merma& merma : mermas) {
        auto row = std::make_shared<MermaRow>();
        const StockItemName* name = names.find(merma.entityType, merma.entityId);
        row->entityName = name ? name->name : QStringLiteral("Desconocido");
        // The line break between the parts keeps a search from matching across two neighbouring
        // fields.
        row->searchText = QStringList{merma.description.value_or(QString()), label(merma.reason),
                                      toName(merma.reason), label(merma.entityType), row->entityName,
                                      merma.id, merma.entityId}
                              .join(QLatin1Char('\n'))
                              .toLower();
        // Moved last, because the name lookup and the search text above still read the record.
        row->merma = std::move(merma);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<MermaListRow> searchMermas(const std::vector<MermaListRow>& rows, const QString& searchQuery) {
    // Only an empty query returns every row; a single space is searched for as it stands.
    if (searchQuery.isEmpty())
        return rows;
    const QString needle = searchQuery.toLower();
    std::vector<MermaListRow> found;
    for (const MermaListRow& row : rows)
        if (row->searchText.contains(needle))
            found.push_back(row);
    return found;
}

SortableTable<MermaListRow> mermasTable(const AppLocalizations& texts) {
    using Row = MermaListRow;
    // Sorting uses the stored values and not the cell texts: as text "10.00" would come before
    // "9.50", as numbers 9.5 comes first.
    std::vector<SortableColumn<Row>> columns{
        {texts.sFecha(), [](const Row& r) { return SortValue(r->merma.createdAt); }},
        {QStringLiteral("ID"), [](const Row& r) { return SortValue(r->merma.id); }, false, 200},
        {texts.sRazon(), [](const Row& r) { return SortValue(label(r->merma.reason)); }},
        {texts.sTipo(), [](const Row& r) { return SortValue(label(r->merma.entityType)); }},
        {texts.sArticulo(), [](const Row& r) { return SortValue(r->entityName); }},
        {texts.sCantidad(), [](const Row& r) { return SortValue(r->merma.quantity); }, true},
        {texts.productDescriptionLabel(),
         [](const Row& r) { return SortValue(r->merma.description.value_or(QString())); }},
    };
    return SortableTable<Row>(std::move(columns), date, false);
}

QString mermaCellText(const MermaListRow& row, int column) {
    const Merma& m = row->merma;
    switch (Column(column)) {
    case date:
        return m.createdAt.toString(QStringLiteral("dd/MM/yyyy"));
    case id:
        return m.id;
    case reason:
        return label(m.reason);
    case type:
        return label(m.entityType);
    case item:
        return orDash(row->entityName);
    case quantity:
        // Two decimals at all times: 2.5 prints as "2.50".
        return QString::number(m.quantity, 'f', 2);
    case description:
        return orDash(m.description.value_or(QString()));
    }
    // Reached only by a column number outside the enum, which gives an empty cell.
    return {};
}

} // namespace brixo
