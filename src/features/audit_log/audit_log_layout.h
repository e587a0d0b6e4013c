#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// From this available width the filter panel holds search, action and user in one row.
[[nodiscard]] bool auditFilterPanelInOneRow(double availableWidth);

// The audit screen's layout rules for QML.
class AuditLogLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AuditLogLayout(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE [[nodiscard]] bool panelInOneRow(double width) const {
        return auditFilterPanelInOneRow(width);
    }
};

} // namespace brixo
