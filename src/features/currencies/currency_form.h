#pragma once

#include "core/forms/edit_form.h"
#include "data/providers/repository_providers.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The values of the currency dialog. Changed while any of the four texts differs from the opening one; a
// successful save makes the saved texts the new starting point. The rate text passes its filter on every
// change, so what the field shows is what the save reads.
class CurrencyForm : public EditForm {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories MEMBER m_repositories NOTIFY repositoriesChanged)
    Q_PROPERTY(bool isBase READ isBase NOTIFY opened)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY valuesChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString rateText READ rateText WRITE setRateText NOTIFY valuesChanged)
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY valuesChanged)

public:
    explicit CurrencyForm(QObject* parent = nullptr);

    [[nodiscard]] bool isBase() const { return m_isBase; }
    [[nodiscard]] QString code() const { return m_code; }
    void setCode(const QString& code) { setText(m_code, code); }
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name) { setText(m_name, name); }
    [[nodiscard]] QString rateText() const { return m_rateText; }
    void setRateText(const QString& text);
    [[nodiscard]] QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol) { setText(m_symbol, symbol); }

    Q_INVOKABLE void startNew();
    // A currency of CurrenciesListModel::currencyAt.
    Q_INVOKABLE void startEdit(const QVariantMap& currency);

signals:
    void repositoriesChanged();

private:
    [[nodiscard]] QStringList texts() const override { return {m_code, m_name, m_rateText, m_symbol}; }
    [[nodiscard]] bool canWrite() const override { return !m_repositories.isNull(); }
    // A refused input writes nothing.
    [[nodiscard]] bool check() override;
    [[nodiscard]] QCoro::Task<> write() override;

    QPointer<RepositoryProviders> m_repositories;
    bool m_isBase = false;
    QString m_code;
    QString m_name;
    QString m_rateText;
    QString m_symbol;
};

} // namespace brixo
