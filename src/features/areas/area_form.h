#pragma once

#include "data/providers/area_commands.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The values of the area edit dialog. The name is stored trimmed and must not be empty; an empty
// description is stored as none. Changed while the texts differ from the opening ones or since the icon,
// colour or active switch was touched.
class AreaForm : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/area_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::AreaCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY opened)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY valuesChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode WRITE setIconCode NOTIFY valuesChanged)
    Q_PROPERTY(qint64 colorValue READ colorValue WRITE setColorValue NOTIFY valuesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY valuesChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY valuesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit AreaForm(QObject* parent = nullptr);

    [[nodiscard]] bool editing() const { return !m_id.isEmpty(); }
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name);
    [[nodiscard]] QString description() const { return m_description; }
    void setDescription(const QString& description);
    [[nodiscard]] qint64 iconCode() const { return m_iconCode; }
    void setIconCode(qint64 iconCode);
    [[nodiscard]] qint64 colorValue() const { return m_colorValue; }
    void setColorValue(qint64 colorValue);
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);
    [[nodiscard]] bool dirty() const;
    [[nodiscard]] bool busy() const { return m_busy; }

    Q_INVOKABLE void startNew();
    // An area of AreasListModel::areaAt.
    Q_INVOKABLE void startEdit(const QVariantMap& area);
    // saved() after the write; failed(message) with the values kept.
    Q_INVOKABLE void submit();

signals:
    void commandsChanged();
    void opened();
    void valuesChanged();
    void busyChanged();
    void saved();
    void failed(const QString& message);

private:
    [[nodiscard]] QCoro::Task<> save();
    void setBusy(bool busy);
    void mark();

    QPointer<AreaCommands> m_commands;
    QString m_id;
    QString m_name;
    QString m_description;
    qint64 m_iconCode = 0;
    qint64 m_colorValue = 0;
    bool m_active = true;
    QString m_openedName;
    QString m_openedDescription;
    bool m_marked = false;
    bool m_busy = false;
};

} // namespace brixo
