#include "features/comandas/comandas_history_table.h"

#include "core/l10n/app_localizations.h"
#include "data/enums/stored_enum.h"
#include "data/models/comanda_display_id.h"

#include <algorithm>

namespace brixo {
namespace {

enum Column { order, date, area, origin, status, user, turn, sale };

template <class T> size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHash(*value, seed) : seed;
}

QString areaName(const ComandaHistoryEntry& e) {
    return e.area ? e.area->name : QString();
}
QString cartName(const ComandaHistoryEntry& e) {
    return e.cartInstance ? e.cartInstance->name : QString();
}
QString ownerName(const ComandaHistoryEntry& e) {
    return e.user ? e.user->name : QString();
}

bool matches(const ComandaHistoryEntry& e, const QString& query) {
    const auto contains = [&](const QString& text) { return text.toLower().contains(query); };
    const bool product = std::any_of(e.items.begin(), e.items.end(), [&](const ComandaItemWithProduct& item) {
        return contains(item.second.name);
    });
    return product || contains(cartName(e)) || contains(ownerName(e)) || contains(e.comanda.id) ||
           (e.comanda.turnNumber && QString::number(*e.comanda.turnNumber) == query);
}

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

size_t qHash(const ComandaHistoryEntry& e, size_t seed) {
    seed = qHash(e.comanda, seed);
    seed = hashOptional(e.area, seed);
    for (const auto& [item, product] : e.items)
        seed = qHashMulti(seed, item, product);
    seed = hashOptional(e.cartInstance, seed);
    seed = hashOptional(e.user, seed);
    return hashOptional(e.workingTurn, seed);
}

std::vector<ComandaHistoryEntry> applySearch(std::vector<ComandaHistoryEntry> entries, const QString& query) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return entries;
    std::erase_if(entries, [&](const ComandaHistoryEntry& e) { return !matches(e, needle); });
    return entries;
}

SortableTable<ComandaHistoryEntry> historyTable(const AppLocalizations& texts) {
    using Entry = ComandaHistoryEntry;
    std::vector<SortableColumn<Entry>> columns{
        {texts.sComanda(), [](const Entry& e) { return SortValue(double(e.comanda.turnNumber.value_or(0))); },
         true, 100},
        {texts.sFecha(), [](const Entry& e) { return SortValue(e.comanda.createdAt); }},
        {texts.productAreaLabel(), [](const Entry& e) { return SortValue(areaName(e)); }},
        {texts.sOrigen(), [](const Entry& e) { return SortValue(cartName(e)); }},
        {texts.productStatus(), [](const Entry& e) { return SortValue(toName(e.comanda.status)); }},
        {texts.sUsuario(), [](const Entry& e) { return SortValue(ownerName(e)); }},
        {texts.sTurno(),
         [](const Entry& e) {
             return SortValue(e.workingTurn ? e.workingTurn->startTime
                                            : QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
         }},
        {texts.sVenta(), [](const Entry& e) { return SortValue(e.comanda.saleId.value_or(QString())); }},
    };
    return SortableTable<Entry>(std::move(columns), date, false);
}

QString historyCellText(const ComandaHistoryEntry& e, int column) {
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
    return {};
}

} // namespace brixo
