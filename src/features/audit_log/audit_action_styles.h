#pragma once

#include "data/enums/audit_action.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// How an action's badge looks: its tint and the name of its icon.
struct AuditActionStyle {
    QColor color;
    QString iconName;
};

[[nodiscard]] AuditActionStyle auditActionStyle(AuditAction action);

// The badges' looks for QML, by the action's stored name; a name of no action gets a grey help icon and
// the name itself as label.
class AuditActionStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AuditActionStyles(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE QColor color(const QString& action) const;
    Q_INVOKABLE QString iconName(const QString& action) const;
    // In the current language.
    Q_INVOKABLE QString label(const QString& action) const;
    // Every action's stored name, in declaration order.
    Q_INVOKABLE QStringList actionNames() const;
};

} // namespace brixo
