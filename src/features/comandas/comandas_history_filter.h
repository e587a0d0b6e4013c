#pragma once

#include "core/list_filters/list_filter.h"
#include "data/daos/comandas_dao.h"

#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// What the comanda history filters by; every field unset at first. The search text is kept as typed.
struct ComandasHistoryFilterRecord {
    std::optional<QString> areaId;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<ComandaStatus> status;
    QString searchQuery;
    friend bool operator==(const ComandasHistoryFilterRecord&, const ComandasHistoryFilterRecord&) = default;
};

// The query's filters; the end includes its whole day, so a range ending on a day keeps that day. The
// status and the search are applied on this PC to the list of every status, so that choosing a status
// narrows the last list as a keystroke does instead of reading the history again.
[[nodiscard]] ComandaHistoryFilters queryFilters(const ComandasHistoryFilterRecord& record);
// Same area and dates.
[[nodiscard]] bool sameQuery(const ComandasHistoryFilterRecord& a, const ComandasHistoryFilterRecord& b);
// A status, a search text that is not empty and an area count; the dates do not.
[[nodiscard]] int extraFilterCount(const ComandasHistoryFilterRecord& record);

// The history's filter; drop-downs: areaId, status (a stored name). It lives with the page, so every
// visit starts from no filter.
class ComandasHistoryFilter : public ListFilterOf<ComandasHistoryFilterRecord> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString areaId READ areaIdText NOTIFY changed)
    Q_PROPERTY(int status READ statusIndex NOTIFY changed)

public:
    using ListFilterOf::ListFilterOf;

    // QML passes invalid dates and an empty id or -1 for none.
    Q_INVOKABLE void setDateRange(const QDateTime& start, const QDateTime& end) { setRange(start, end); }
    Q_INVOKABLE void setArea(const QString& areaId);
    Q_INVOKABLE void setStatus(int status);
    // Area, status and search back to none, in one change; the dates stay.
    void clearAll() override;

    [[nodiscard]] QString areaIdText() const { return record().areaId.value_or(QString()); }
    [[nodiscard]] int statusIndex() const { return record().status ? int(*record().status) : -1; }
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

} // namespace brixo
