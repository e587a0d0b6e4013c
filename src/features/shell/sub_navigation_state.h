#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The collapse choice of each sub-navigation shell, keyed by the shell's title; kept for the run only.
class SubNavigationState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    using QObject::QObject;

    // null until the user chose, then the flag (true = collapsed).
    Q_INVOKABLE [[nodiscard]] QVariant collapsed(const QString& key) const;
    Q_INVOKABLE void setCollapsed(const QString& key, bool collapsed);

signals:
    void changed(const QString& key);

private:
    QHash<QString, bool> m_collapsed;
};

} // namespace brixo
