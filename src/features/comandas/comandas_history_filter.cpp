/*
 * Translates the history's filter record into query filters and writes the page's choices into
 * that record. Area and dates go into the query, while status and search text stay out of it, so
 * sameQuery compares just the fields that queryFilters reads. The setters edit the record inside
 * change.
 */
#include "features/comandas/comandas_history_filter.h"

#include "core/components/date_presets.h"
#include "data/enums/stored_enum.h"

namespace brixo {

ComandaHistoryFilters queryFilters(const ComandasHistoryFilterRecord& record) {
    ComandaHistoryFilters filters{record.areaId, record.startDate, std::nullopt, std::nullopt};
    if (record.endDate)
        filters.endDate = inclusiveEnd(*record.endDate);
    return filters;
}

bool sameQuery(const ComandasHistoryFilterRecord& a, const ComandasHistoryFilterRecord& b) {
    return a.areaId == b.areaId && a.startDate == b.startDate && a.endDate == b.endDate;
}

int extraFilterCount(const ComandasHistoryFilterRecord& record) {
    // Each test adds 0 or 1: a status and a search text without an area give 2.
    return int(record.status.has_value()) + int(!record.searchQuery.isEmpty()) +
           int(record.areaId.has_value());
}

void ComandasHistoryFilter::setArea(const QString& areaId) {
    change([&](ComandasHistoryFilterRecord& r) { r.areaId = filter_detail::optionalText(areaId); });
}

void ComandasHistoryFilter::setStatus(int status) {
    // An index outside the enum, such as -1, clears the status instead of being ignored.
    const auto value = status >= 0 && status <= int(ComandaStatus::cancelado)
                           ? std::optional(ComandaStatus(status))
                           : std::nullopt;
    change([&](ComandasHistoryFilterRecord& r) { r.status = value; });
}

void ComandasHistoryFilter::clearAll() {
    change([](ComandasHistoryFilterRecord& r) {
        // Rebuilt from the dates alone, so a field added to the record is cleared here too unless
        // it is named.
        r = ComandasHistoryFilterRecord{.startDate = r.startDate, .endDate = r.endDate};
    });
}

QString ComandasHistoryFilter::choice(const QString& field) const {
    if (field == u"areaId")
        return areaIdText();
    // The status is given as its stored name, the form setChoice reads back; an unset status or an
    // unknown field gives an empty text.
    return field == u"status" && record().status ? toName(*record().status) : QString();
}

void ComandasHistoryFilter::setChoice(const QString& field, const QString& value) {
    if (field == u"areaId")
        setArea(value);
    else if (field == u"status")
        change([&](ComandasHistoryFilterRecord& r) { r.status = enumFromName<ComandaStatus>(value); });
}

} // namespace brixo
