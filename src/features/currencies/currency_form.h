#pragma once

#include "data/providers/repository_providers.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The values of the currency dialog. Changed while any of the four texts differs from the opening one; a
// successful save makes the saved texts the new starting point. The rate text passes its filter on every
// change, so what the field shows is what the save reads.
class CurrencyForm : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories MEMBER m_repositories NOTIFY repositoriesChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY opened)
    Q_PROPERTY(bool isBase READ isBase NOTIFY opened)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY valuesChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString rateText READ rateText WRITE setRateText NOTIFY valuesChanged)
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY valuesChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY valuesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit CurrencyForm(QObject* parent = nullptr);

    [[nodiscard]] bool editing() const { return !m_id.isEmpty(); }
    [[nodiscard]] bool isBase() const { return m_isBase; }
    [[nodiscard]] QString code() const { return m_values.code; }
    void setCode(const QString& code);
    [[nodiscard]] QString name() const { return m_values.name; }
    void setName(const QString& name);
    [[nodiscard]] QString rateText() const { return m_values.rateText; }
    void setRateText(const QString& text);
    [[nodiscard]] QString symbol() const { return m_values.symbol; }
    void setSymbol(const QString& symbol);
    [[nodiscard]] bool dirty() const { return m_values != m_opened; }
    [[nodiscard]] bool busy() const { return m_busy; }

    Q_INVOKABLE void startNew();
    // A currency of CurrenciesListModel::currencyAt.
    Q_INVOKABLE void startEdit(const QVariantMap& currency);
    // saved() after the write; failed(message) for a refused input or a failed write, the values kept.
    Q_INVOKABLE void submit();

signals:
    void repositoriesChanged();
    void opened();
    void valuesChanged();
    void busyChanged();
    void saved();
    void failed(const QString& message);

private:
    struct Texts {
        QString code;
        QString name;
        QString rateText;
        QString symbol;
        bool operator==(const Texts&) const = default;
    };

    [[nodiscard]] QCoro::Task<> save();
    void setText(QString Texts::*field, const QString& value);
    void setBusy(bool busy);

    QPointer<RepositoryProviders> m_repositories;
    QString m_id;
    bool m_isBase = false;
    Texts m_values;
    Texts m_opened;
    bool m_busy = false;
};

} // namespace brixo
