#pragma once

#include "data/daos/comandas_dao.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// The history's filter; it lives with the page, so every visit starts from no filter. The search text
// is kept as typed; the query filters the rest.
class ComandasHistoryFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString areaId READ areaIdText NOTIFY queryChanged)
    Q_PROPERTY(QDateTime startDate READ startDateValue NOTIFY queryChanged)
    Q_PROPERTY(QDateTime endDate READ endDateValue NOTIFY queryChanged)
    Q_PROPERTY(int status READ statusIndex NOTIFY queryChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchChanged)
    Q_PROPERTY(int extraFilterCount READ extraFilterCount NOTIFY countChanged)

public:
    using QObject::QObject;

    [[nodiscard]] const std::optional<QString>& areaId() const { return m_areaId; }
    [[nodiscard]] const std::optional<QDateTime>& startDate() const { return m_startDate; }
    [[nodiscard]] const std::optional<QDateTime>& endDate() const { return m_endDate; }
    [[nodiscard]] const std::optional<ComandaStatus>& status() const { return m_status; }
    [[nodiscard]] QString searchQuery() const { return m_searchQuery; }
    // The query's filters; the end includes its whole day, so a range ending on a day keeps that day.
    [[nodiscard]] ComandaHistoryFilters queryFilters() const;
    // A status, a search text that is not empty and an area count; the dates do not.
    [[nodiscard]] int extraFilterCount() const;

    // QML passes invalid dates and an empty id or -1 for none.
    Q_INVOKABLE void setDateRange(const QDateTime& start, const QDateTime& end);
    Q_INVOKABLE void setArea(const QString& areaId);
    Q_INVOKABLE void setStatus(int status);
    Q_INVOKABLE void setSearchQuery(const QString& text);
    // Area, status and search back to none; the dates stay.
    Q_INVOKABLE void clearAll();

    [[nodiscard]] QString areaIdText() const { return m_areaId.value_or(QString()); }
    [[nodiscard]] QDateTime startDateValue() const { return m_startDate.value_or(QDateTime()); }
    [[nodiscard]] QDateTime endDateValue() const { return m_endDate.value_or(QDateTime()); }
    [[nodiscard]] int statusIndex() const { return m_status ? int(*m_status) : -1; }

signals:
    // The query's part changed: area, dates or status.
    void queryChanged();
    void searchChanged();
    void countChanged();

private:
    std::optional<QString> m_areaId;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::optional<ComandaStatus> m_status;
    QString m_searchQuery;
};

} // namespace brixo
