#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// From this available width the filter panel holds search, action and user in one row.
[[nodiscard]] bool auditFilterPanelInOneRow(double availableWidth);
// From this window width the filter toggle is a labelled chip; narrower, an icon button.
[[nodiscard]] bool auditFilterToggleIsChip(double windowWidth);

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
    Q_INVOKABLE [[nodiscard]] bool toggleIsChip(double windowWidth) const {
        return auditFilterToggleIsChip(windowWidth);
    }
};

} // namespace brixo
