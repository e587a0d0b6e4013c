#pragma once

#include "core/components/currency_view_model.h"
#include "core/components/live_list_model.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The currencies screen's list in the stream's order, with the header's counts, the base code the cards
// print, and the cards' set-as-base and delete. A failed write comes back as failed("Error: " + text).
class CurrenciesListModel : public LiveListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/currency_state.h")
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::CurrencyState* currencies READ currencies WRITE setCurrencies NOTIFY currenciesChanged)
    Q_PROPERTY(brixo::RepositoryProviders* repositories MEMBER m_repositories NOTIFY repositoriesChanged)
    Q_PROPERTY(int baseCount READ baseCount NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
    Q_PROPERTY(QString baseCountText READ baseCountText NOTIFY stateChanged)
    Q_PROPERTY(QString baseCode READ baseCode NOTIFY stateChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        CodeRole,
        NameRole,
        TitleRole,
        SubtitleRole,
        IsBaseRole,
    };
    Q_ENUM(Role)

    explicit CurrenciesListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] CurrencyState* currencies() const { return m_state; }
    void setCurrencies(CurrencyState* state);
    [[nodiscard]] int baseCount() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString baseCountText() const;
    // The reference currency's code, empty for an empty list.
    [[nodiscard]] QString baseCode() const;

    // For the dialogs: id, code, name, exchangeRate, symbol, isBase.
    [[nodiscard]] Q_INVOKABLE QVariantMap currencyAt(int row) const;
    Q_INVOKABLE void setAsBase(const QString& id);
    // deleted() after the deletion.
    Q_INVOKABLE void deleteCurrency(const QString& id);

signals:
    void currenciesChanged();
    void repositoriesChanged();

private:
    void follow();

    QPointer<CurrencyState> m_state;
    QPointer<RepositoryProviders> m_repositories;
    QList<CurrencyViewModel> m_currencies;
};

} // namespace brixo
