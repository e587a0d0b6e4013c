#pragma once

#include "core/forms/edit_form.h"
#include "data/providers/repository_providers.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The values of the tax dialog. Changed while one of the three texts differs from its opening value or
// since the switch, a date, the icon or the colour was touched. A date once picked stays set.
class TaxForm : public EditForm {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories MEMBER m_repositories NOTIFY repositoriesChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    // Written through the rate field's filter: a text that is not digits with at most one point empties it.
    Q_PROPERTY(QString rateText READ rateText WRITE setRateText NOTIFY valuesChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY valuesChanged)
    Q_PROPERTY(QDateTime startDate READ startDate NOTIFY valuesChanged)
    Q_PROPERTY(QDateTime endDate READ endDate NOTIFY valuesChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY valuesChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY valuesChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode WRITE setIconCode NOTIFY valuesChanged)
    Q_PROPERTY(qint64 colorValue READ colorValue WRITE setColorValue NOTIFY valuesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY valuesChanged)
    // The chosen colour, for the icon picker.
    Q_PROPERTY(QColor tint READ tint NOTIFY valuesChanged)

public:
    explicit TaxForm(QObject* parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name) { setText(m_name, name); }
    [[nodiscard]] QString rateText() const { return m_rateText; }
    void setRateText(const QString& text);
    [[nodiscard]] QString note() const { return m_note; }
    void setNote(const QString& note) { setText(m_note, note); }
    [[nodiscard]] QDateTime startDate() const { return m_startDate; }
    [[nodiscard]] QDateTime endDate() const { return m_endDate; }
    // The picked day as the field shows it, empty when none.
    [[nodiscard]] QString startText() const;
    [[nodiscard]] QString endText() const;
    [[nodiscard]] qint64 iconCode() const { return m_iconCode; }
    void setIconCode(qint64 iconCode) { touch(m_iconCode, iconCode); }
    [[nodiscard]] qint64 colorValue() const { return m_colorValue; }
    void setColorValue(qint64 colorValue) { touch(m_colorValue, colorValue); }
    [[nodiscard]] QColor tint() const { return QColor::fromRgba(static_cast<QRgb>(m_colorValue)); }
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active) { change(m_active, active); }

    Q_INVOKABLE void startNew();
    // A tax of TaxesListModel::taxAt.
    Q_INVOKABLE void startEdit(const QVariantMap& tax);
    // A picked moment stands for its local day, stored as that day's midnight.
    Q_INVOKABLE void pickStart(const QDateTime& moment);
    Q_INVOKABLE void pickEnd(const QDateTime& moment);

signals:
    void repositoriesChanged();

private:
    [[nodiscard]] QStringList texts() const override { return {m_name, m_rateText, m_note}; }
    [[nodiscard]] bool canWrite() const override { return !m_repositories.isNull(); }
    // A refused name or rate writes nothing.
    [[nodiscard]] bool check() override;
    [[nodiscard]] QCoro::Task<> write() override;

    QPointer<RepositoryProviders> m_repositories;
    QDateTime m_createdAt;
    QString m_name;
    QString m_rateText;
    QString m_note;
    QDateTime m_startDate;
    QDateTime m_endDate;
    qint64 m_iconCode = 0;
    qint64 m_colorValue = 0;
    bool m_active = true;
};

} // namespace brixo
