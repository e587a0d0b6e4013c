#pragma once

#include "data/daos/audit_logs_dao.h"
#include "data/enums/audit_action.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// What the audit screen filters by; every field unset at first.
struct AuditLogFilterState {
    std::optional<AuditAction> action;
    std::optional<QDateTime> endDate;
    QString searchQuery;
    std::optional<QDateTime> startDate;
    std::optional<QString> userId;

    friend bool operator==(const AuditLogFilterState&, const AuditLogFilterState&) = default;
};

// The repository's filters of a state; the end includes its whole day.
[[nodiscard]] AuditLogFilters queryFilters(const AuditLogFilterState& state);
// A user, a search text that is not empty and an action count; the dates do not.
[[nodiscard]] int extraFilterCount(const AuditLogFilterState& state);

// The audit screen's filter. The application keeps one, so the filter outlives the screen.
class AuditLogFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application owns the audit filter")
    Q_PROPERTY(QDateTime startDate READ startDateValue NOTIFY changed)
    Q_PROPERTY(QDateTime endDate READ endDateValue NOTIFY changed)
    Q_PROPERTY(QString action READ actionName NOTIFY changed)
    Q_PROPERTY(QString userId READ userIdText NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(int extraFilterCount READ extraFilterCount NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] const AuditLogFilterState& state() const { return m_state; }
    [[nodiscard]] QString searchQuery() const { return m_state.searchQuery; }
    [[nodiscard]] int extraFilterCount() const { return brixo::extraFilterCount(m_state); }

    // QML passes an empty text for none.
    Q_INVOKABLE void setUser(const QString& userId);
    Q_INVOKABLE void setAction(const QString& actionName);
    Q_INVOKABLE void setSearchQuery(const QString& text);
    // Invalid dates for none.
    Q_INVOKABLE void setRange(const QDateTime& start, const QDateTime& end);
    // Back to the initial state, the dates included.
    Q_INVOKABLE void clearAll();

    void setState(AuditLogFilterState state);

    [[nodiscard]] QDateTime startDateValue() const { return m_state.startDate.value_or(QDateTime()); }
    [[nodiscard]] QDateTime endDateValue() const { return m_state.endDate.value_or(QDateTime()); }
    [[nodiscard]] QString actionName() const;
    [[nodiscard]] QString userIdText() const { return m_state.userId.value_or(QString()); }

signals:
    void changed();

private:
    AuditLogFilterState m_state;
};

} // namespace brixo
