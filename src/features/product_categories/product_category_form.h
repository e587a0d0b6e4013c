#pragma once

#include "features/product_categories/product_category_commands.h"

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The values of the category dialog. The icon and colour start from the category's stored ones, else from
// its name (the empty text for a new one), and do not follow later edits of the name. Changed while the
// name differs from the opening one or since the icon or colour was picked.
class ProductCategoryForm : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/product_categories/product_category_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ProductCategoryCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY opened)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY valuesChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode WRITE setIconCode NOTIFY valuesChanged)
    Q_PROPERTY(qint64 colorValue READ colorValue WRITE setColorValue NOTIFY valuesChanged)
    // The chosen colour, for the icon picker.
    Q_PROPERTY(QColor tint READ tint NOTIFY valuesChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY valuesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ProductCategoryForm(QObject* parent = nullptr);

    [[nodiscard]] bool editing() const { return !m_id.isEmpty(); }
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name);
    [[nodiscard]] QString nameError() const { return m_nameError; }
    [[nodiscard]] qint64 iconCode() const { return m_iconCode; }
    void setIconCode(qint64 iconCode);
    [[nodiscard]] qint64 colorValue() const { return m_colorValue; }
    void setColorValue(qint64 colorValue);
    [[nodiscard]] QColor tint() const { return QColor::fromRgba(static_cast<QRgb>(m_colorValue)); }
    [[nodiscard]] bool dirty() const { return m_marked || m_name != m_openedName; }
    [[nodiscard]] bool busy() const { return m_busy; }

    Q_INVOKABLE void startNew();
    // A category of ProductCategoriesListModel::categoryAt.
    Q_INVOKABLE void startEdit(const QVariantMap& category);
    // A blank name shows its message under the field and writes nothing; else saved() after the write, or
    // failed(message) with the values kept.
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

    QPointer<ProductCategoryCommands> m_commands;
    QString m_id;
    QDateTime m_createdAt;
    QString m_name;
    QString m_nameError;
    qint64 m_iconCode = 0;
    qint64 m_colorValue = 0;
    QString m_openedName;
    bool m_marked = false;
    bool m_busy = false;
};

} // namespace brixo
