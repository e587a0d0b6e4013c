#pragma once

#include "data/database/watch_handle.h"
#include "data/records/server_rows.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brixo {

class CartNotifier;
class ComandasRepository;

// The comandas of the shown cart's pre-sale, each with its items, for the cart panel. It follows the
// notifier: a new shown cart or pre-sale (or a rebuild after a mode change) listens again; without data
// or a pre-sale it is empty.
class ActiveCartComandasModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        DisplayIdRole,
        StatusRole,
        AreaIdRole,
        DependsOnProductIdRole,
        // [{productId, productName, quantity, notes}]
        ItemsRole,
    };

    using ComandasSource = std::function<std::shared_ptr<ComandasRepository>()>;

    ActiveCartComandasModel(CartNotifier& cart, ComandasSource comandas, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const std::vector<ComandaWithItems>& comandas() const { return m_rows; }

    // Listens again even when the pre-sale is the same (the repositories changed with the mode).
    void relisten();

signals:
    void loadingChanged();

private:
    void follow();
    void take(std::vector<ComandaWithItems> rows);
    void setLoading(bool loading);

    CartNotifier& m_cart;
    ComandasSource m_comandas;
    std::optional<QString> m_preSaleId;
    std::vector<ComandaWithItems> m_rows;
    bool m_loading = false;
    WatchHandle m_watch;
};

} // namespace brixo
