#pragma once

#include "core/list_filters/list_filter.h"
#include "data/daos/audit_logs_dao.h"
#include "data/enums/audit_action.h"

#include <QDateTime>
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

// The audit screen's filter; drop-downs: action, userId. The application keeps one, so the filter
// outlives the screen.
class AuditLogFilter : public ListFilterOf<AuditLogFilterState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application owns the audit filter")
    Q_PROPERTY(QString action READ actionName NOTIFY changed)
    Q_PROPERTY(QString userId READ userIdText NOTIFY changed)

public:
    using ListFilterOf::ListFilterOf;

    // QML passes an empty text for none.
    Q_INVOKABLE void setUser(const QString& userId);
    Q_INVOKABLE void setAction(const QString& actionName);
    void setState(AuditLogFilterState state);

    [[nodiscard]] QString actionName() const;
    [[nodiscard]] QString userIdText() const { return record().userId.value_or(QString()); }
    [[nodiscard]] QString choice(const QString& field) const override;
    void setChoice(const QString& field, const QString& value) override;
};

} // namespace brixo
