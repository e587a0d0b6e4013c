#pragma once

#include "core/forms/edit_form.h"
#include "features/expense_categories/expense_category_commands.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The values of the category dialog. The icon and colour start from the category's stored ones, else from
// its name (the empty text for a new one), and do not follow later edits of the name. A blank name shows
// its message under the field and writes nothing; after a save savedName holds the stored (trimmed) name.
class ExpenseCategoryForm : public EditForm {
    Q_OBJECT
    Q_MOC_INCLUDE("features/expense_categories/expense_category_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ExpenseCategoryCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY valuesChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode WRITE setIconCode NOTIFY valuesChanged)
    Q_PROPERTY(qint64 colorValue READ colorValue WRITE setColorValue NOTIFY valuesChanged)
    Q_PROPERTY(QColor tint READ tint NOTIFY valuesChanged)
    Q_PROPERTY(QString savedName READ savedName NOTIFY valuesChanged)

public:
    explicit ExpenseCategoryForm(QObject* parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name) { setText(m_name, name); }
    [[nodiscard]] QString nameError() const { return m_nameError; }
    [[nodiscard]] qint64 iconCode() const { return m_iconCode; }
    void setIconCode(qint64 iconCode) { touch(m_iconCode, iconCode); }
    [[nodiscard]] qint64 colorValue() const { return m_colorValue; }
    void setColorValue(qint64 colorValue) { touch(m_colorValue, colorValue); }
    [[nodiscard]] QColor tint() const { return QColor::fromRgba(static_cast<QRgb>(m_colorValue)); }
    [[nodiscard]] QString savedName() const { return m_savedName; }

    Q_INVOKABLE void startNew();
    // A category of ExpenseCategoriesModel::categoryAt.
    Q_INVOKABLE void startEdit(const QVariantMap& category);

signals:
    void commandsChanged();

private:
    [[nodiscard]] QStringList texts() const override { return {m_name}; }
    [[nodiscard]] bool canWrite() const override { return !m_commands.isNull(); }
    [[nodiscard]] bool check() override;
    [[nodiscard]] QCoro::Task<> write() override;

    QPointer<ExpenseCategoryCommands> m_commands;
    QDateTime m_createdAt;
    QString m_name;
    QString m_nameError;
    QString m_savedName;
    qint64 m_iconCode = 0;
    qint64 m_colorValue = 0;
};

} // namespace brixo
