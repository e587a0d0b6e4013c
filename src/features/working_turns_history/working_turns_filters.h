#pragma once

#include "data/daos/working_turns_dao.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The history's filters: the opener's name, the status (none, open or closed) and the start date range.
// The extra filters are the name and the status; the date range does not count among them and "clear
// filters" keeps it.
class WorkingTurnsFilters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(QVariant isOpen READ isOpenValue WRITE setFilterStatus NOTIFY changed)
    Q_PROPERTY(QDateTime startDate READ startDate NOTIFY changed)
    Q_PROPERTY(QDateTime endDate READ endDate NOTIFY changed)
    Q_PROPERTY(int extraFilterCount READ extraFilterCount NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] QString searchQuery() const { return m_searchQuery; }
    Q_INVOKABLE void setSearchQuery(const QString& text);
    [[nodiscard]] std::optional<bool> isOpen() const { return m_isOpen; }
    [[nodiscard]] QVariant isOpenValue() const { return m_isOpen ? QVariant(*m_isOpen) : QVariant(); }
    // Null or undefined: every turn; true: open ones; false: closed ones.
    Q_INVOKABLE void setFilterStatus(const QVariant& isOpen);
    [[nodiscard]] QDateTime startDate() const { return m_startDate; }
    [[nodiscard]] QDateTime endDate() const { return m_endDate; }
    // Invalid dates: no bound.
    Q_INVOKABLE void setDateRange(const QDateTime& start, const QDateTime& end);
    [[nodiscard]] int extraFilterCount() const;
    Q_INVOKABLE void clearExtraFilters();

    [[nodiscard]] WorkingTurnFilters filters() const;

signals:
    void changed();

private:
    QString m_searchQuery;
    std::optional<bool> m_isOpen;
    QDateTime m_startDate;
    QDateTime m_endDate;
};

} // namespace brixo
