/*
 * Defines the history table's columns and cell texts, and the text search over its entries.
 * searchTexts joins the names and the id of an entry into one lower-cased UTF-8 string, and
 * searchNeedle brings the query into the same form, so matchesSearch only has to compare bytes.
 * applySearch runs these steps over a whole list, sharing one cache of lower-cased names.
 */
#include "features/comandas/comandas_history_table.h"

#include "core/l10n/app_localizations.h"
#include "data/enums/stored_enum.h"
#include "data/models/comanda_display_id.h"

#include <string>
#include <string_view>

namespace brixo {
namespace {

// The values are column positions, from order at 0 to sale at 7, so they must follow the order of
// the list in historyTable.
enum Column { order, date, area, origin, status, user, turn, sale };

QString areaName(const ComandaHistoryEntry& e) {
    return e.area ? e.area->name : QString();
}
QString cartName(const ComandaHistoryEntry& e) {
    return e.cartInstance ? e.cartInstance->name : QString();
}
QString ownerName(const ComandaHistoryEntry& e) {
    return e.user ? e.user->name : QString();
}

// Between the texts of one entry's search.
constexpr QChar textSeparator(u'\0');

// For cells only: the sort values keep the empty text, so the dash does not affect the order.
QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// The reference points into the hash and may not outlive the next insertion, so searchTexts copies
// each text before it asks for another.
const std::string& LowerCaseNames::of(const QString& name) {
    auto found = m_lowered.constFind(name);
    if (found == m_lowered.constEnd())
        found = m_lowered.insert(name, name.toLower().toStdString());
    return *found;
}

HistorySearchTexts searchTexts(const ComandaHistoryEntry& e, LowerCaseNames& names) {
    HistorySearchTexts search;
    // The separator keeps a needle from matching across two texts. Written as |, product "Agua",
    // no cart and owner "Ana" give "agua||ana|" and then the id; without it, "aana" would be found
    // where the two names meet.
    const auto append = [&search](const std::string& text) {
        if (!search.texts.empty())
            search.texts += char(textSeparator.unicode());
        search.texts += text;
    };
    for (const auto& item : e.items)
        append(names.of(item.second.name));
    append(names.of(cartName(e)));
    append(names.of(ownerName(e)));
    append(e.comanda.id.toLower().toStdString());
    // Kept out of the joined text because it has to match as a whole; it stays empty for an entry
    // without a turn number.
    if (e.comanda.turnNumber)
        search.turnNumber = std::to_string(*e.comanda.turnNumber);
    return search;
}

HistorySearchNeedle searchNeedle(const QString& query) {
    std::string text = query.trimmed().toLower().toStdString();
    // Looked up before the text is moved into the result.
    const bool spansTexts = text.find(char(textSeparator.unicode())) != std::string::npos;
    return {std::move(text), spansTexts};
}

bool matchesSearch(const HistorySearchTexts& search, const HistorySearchNeedle& needle) {
    if (!search.turnNumber.empty() && search.turnNumber == needle.text)
        return true;
    if (!needle.spansTexts)
        return search.texts.find(needle.text) != std::string::npos;
    // Only a text that itself holds the separator could hold such a needle: compare the texts one by one.
    std::string_view rest(search.texts);
    while (true) {
        // For the last text end is npos, so substr takes all that remains and the loop stops after
        // that comparison.
        const std::size_t end = rest.find(char(textSeparator.unicode()));
        if (rest.substr(0, end).find(needle.text) != std::string_view::npos)
            return true;
        if (end == std::string_view::npos)
            return false;
        rest.remove_prefix(end + 1);
    }
}

std::vector<ComandaHistoryEntry> applySearch(std::vector<ComandaHistoryEntry> entries, const QString& query) {
    const HistorySearchNeedle needle = searchNeedle(query);
    // Returns early, so a blank query builds no search texts.
    if (needle.text.empty())
        return entries;
    LowerCaseNames names;
    std::erase_if(
        entries, [&](const ComandaHistoryEntry& e) { return !matchesSearch(searchTexts(e, names), needle); });
    return entries;
}

SortableTable<HistoryRow> historyTable(const AppLocalizations& texts) {
    using Entry = HistoryRow;
    std::vector<SortableColumn<Entry>> columns{
        {texts.sComanda(),
         [](const Entry& e) { return SortValue(double(e->comanda.turnNumber.value_or(0))); }, true, 100},
        {texts.sFecha(), [](const Entry& e) { return SortValue(e->comanda.createdAt); }},
        {texts.productAreaLabel(), [](const Entry& e) { return SortValue(areaName(*e)); }},
        {texts.sOrigen(), [](const Entry& e) { return SortValue(cartName(*e)); }},
        {texts.productStatus(), [](const Entry& e) { return SortValue(toName(e->comanda.status)); }},
        {texts.sUsuario(), [](const Entry& e) { return SortValue(ownerName(*e)); }},
        {texts.sTurno(),
         [](const Entry& e) {
             // The fixed early date gives entries without a turn a valid sort value and keeps them
             // together in the order.
             return SortValue(e->workingTurn ? e->workingTurn->startTime
                                             : QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
         }},
        {texts.sVenta(), [](const Entry& e) { return SortValue(e->comanda.saleId.value_or(QString())); }},
    };
    // The table opens sorted by the date column; false asks for descending order.
    return SortableTable<Entry>(std::move(columns), date, false);
}

QString historyCellText(const HistoryRow& row, int column) {
    const ComandaHistoryEntry& e = *row;
    switch (Column(column)) {
    case order:
        return formatComandaDisplayId(e.comanda.id, e.comanda.turnNumber);
    case date:
        return e.comanda.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case area:
        return orDash(areaName(e));
    case origin:
        return orDash(cartName(e));
    case status:
        return toName(e.comanda.status);
    case user:
        return orDash(ownerName(e));
    case turn:
        return e.workingTurn ? e.workingTurn->startTime.toString(QStringLiteral("dd/MM/yy HH:mm"))
                             : QStringLiteral("-");
    case sale:
        return orDash(e.comanda.saleId.value_or(QString()));
    }
    // A column number outside the enum matches no case and gives an empty text.
    return {};
}

} // namespace brixo
