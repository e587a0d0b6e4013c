#pragma once

#include "core/forms/edit_form.h"

#include <QColor>
#include <QDateTime>
#include <QVariantMap>

namespace brixo {

// The values of a category dialog: a name, an icon and a colour. The icon and colour start from the
// category's stored ones, else from those its name suggests (the empty text's for a new one), and do not
// follow later edits of the name. A blank name shows its message under the field and writes nothing.
class CategoryForm : public EditForm {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY valuesChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode WRITE setIconCode NOTIFY valuesChanged)
    Q_PROPERTY(qint64 colorValue READ colorValue WRITE setColorValue NOTIFY valuesChanged)
    // The chosen colour, for the icon picker.
    Q_PROPERTY(QColor tint READ tint NOTIFY valuesChanged)

public:
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name) { setText(m_name, name); }
    [[nodiscard]] QString nameError() const { return m_nameError; }
    [[nodiscard]] qint64 iconCode() const { return m_iconCode; }
    void setIconCode(qint64 iconCode) { touch(m_iconCode, iconCode); }
    [[nodiscard]] qint64 colorValue() const { return m_colorValue; }
    void setColorValue(qint64 colorValue) { touch(m_colorValue, colorValue); }
    [[nodiscard]] QColor tint() const { return QColor::fromRgba(static_cast<QRgb>(m_colorValue)); }

    Q_INVOKABLE void startNew();
    // id, name, createdAt, and iconCode and colorValue when the category has them.
    Q_INVOKABLE void startEdit(const QVariantMap& category);

protected:
    using NameLook = qint64 (*)(const QString& name);
    CategoryForm(FailureText failureText, NameLook iconForName, NameLook colorForName, QObject* parent);

    [[nodiscard]] const QDateTime& createdAt() const { return m_createdAt; }

private:
    [[nodiscard]] QStringList texts() const override { return {m_name}; }
    [[nodiscard]] bool check() override;

    NameLook m_iconForName;
    NameLook m_colorForName;
    QDateTime m_createdAt;
    QString m_name;
    QString m_nameError;
    qint64 m_iconCode = 0;
    qint64 m_colorValue = 0;
};

} // namespace brixo
