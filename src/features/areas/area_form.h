#pragma once

#include "core/forms/edit_form.h"
#include "data/providers/area_commands.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The values of the area edit dialog. The name is stored trimmed and must not be empty; an empty
// description is stored as none. Changed while the texts differ from the opening ones or since the icon,
// colour or active switch was touched.
class AreaForm : public EditForm {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/area_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::AreaCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY valuesChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode WRITE setIconCode NOTIFY valuesChanged)
    Q_PROPERTY(qint64 colorValue READ colorValue WRITE setColorValue NOTIFY valuesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY valuesChanged)

public:
    explicit AreaForm(QObject* parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name) { setText(m_name, name); }
    [[nodiscard]] QString description() const { return m_description; }
    void setDescription(const QString& description) { setText(m_description, description); }
    [[nodiscard]] qint64 iconCode() const { return m_iconCode; }
    void setIconCode(qint64 iconCode) { change(m_iconCode, iconCode); }
    [[nodiscard]] qint64 colorValue() const { return m_colorValue; }
    void setColorValue(qint64 colorValue) { change(m_colorValue, colorValue); }
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active) { change(m_active, active); }

    Q_INVOKABLE void startNew();
    // An area of AreasListModel::areaAt.
    Q_INVOKABLE void startEdit(const QVariantMap& area);

signals:
    void commandsChanged();

private:
    [[nodiscard]] QStringList texts() const override { return {m_name, m_description}; }
    [[nodiscard]] bool canWrite() const override { return !m_commands.isNull(); }
    [[nodiscard]] bool check() override { return requireName(m_name); }
    [[nodiscard]] QCoro::Task<> write() override;

    QPointer<AreaCommands> m_commands;
    QString m_name;
    QString m_description;
    qint64 m_iconCode = 0;
    qint64 m_colorValue = 0;
    bool m_active = true;
};

} // namespace brixo
