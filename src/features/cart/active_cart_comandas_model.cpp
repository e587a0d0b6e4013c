/*
 * Turns the comandas of the shown cart's pre-sale into list rows for QML. Each state change of the
 * cart runs follow(), which compares the pre-sale with the one listened to and, if it differs,
 * drops the old watch, empties the rows and starts a new watch. What the watch delivers goes
 * through take(), which replaces all rows at once.
 */
#include "features/cart/active_cart_comandas_model.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "data/models/comanda_display_id.h"
#include "data/repositories/comandas_repository.h"
#include "features/cart/cart_notifier.h"

#include <QVariantMap>

namespace brixo {

ActiveCartComandasModel::ActiveCartComandasModel(CartNotifier& cart, ComandasSource comandas, QObject* parent)
    : QAbstractListModel(parent)
    , m_cart(cart)
    , m_comandas(std::move(comandas)) {
    connect(&m_cart, &CartNotifier::stateChanged, this, &ActiveCartComandasModel::follow);
    // The signal tells only of later changes, so a pre-sale the cart already has is picked up
    // here.
    follow();
}

int ActiveCartComandasModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ActiveCartComandasModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ComandaWithItems& row = m_rows[std::size_t(index.row())];
    const Comanda& comanda = row.comanda;
    switch (role) {
    case IdRole:
        return comanda.id;
    case DisplayIdRole:
        return formatComandaDisplayId(comanda.id, comanda.turnNumber);
    case StatusRole:
        return toName(comanda.status);
    case AreaIdRole:
        return comanda.areaId;
    case DependsOnProductIdRole:
        // No dependency reads as an empty string, so the role gives QML a string in both cases.
        return comanda.dependsOnProductId.value_or(QString());
    case ItemsRole: {
        QVariantList items;
        for (const auto& [item, product] : row.items) {
            items.append(QVariantMap{{QStringLiteral("productId"), item.productId},
                                     {QStringLiteral("productName"), product.name},
                                     {QStringLiteral("quantity"), item.quantity},
                                     {QStringLiteral("notes"), item.notes.value_or(QString())}});
        }
        return items;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ActiveCartComandasModel::roleNames() const {
    return {{IdRole, "comandaId"},
            {DisplayIdRole, "displayId"},
            {StatusRole, "status"},
            {AreaIdRole, "areaId"},
            {DependsOnProductIdRole, "dependsOnProductId"},
            {ItemsRole, "items"}};
}

// Forgetting the pre-sale makes follow() see a difference even for the same id. Without a pre-sale
// there is nothing to restart and the rows are already empty.
void ActiveCartComandasModel::relisten() {
    m_preSaleId.reset();
    m_watch = {};
    follow();
}

void ActiveCartComandasModel::follow() {
    std::optional<QString> preSaleId;
    if (const auto& state = m_cart.data(); state && state->activeInstance().hasPreSale())
        preSaleId = state->activeInstance().preSaleId;
    // A state change that keeps the pre-sale, such as a new quantity, must not restart the list.
    // The same pre-sale with an inactive watch goes on, so a listen that threw is tried again at
    // the next change.
    if (preSaleId == m_preSaleId && (m_watch.isActive() || !preSaleId))
        return;
    m_preSaleId = preSaleId;
    m_watch = {};
    take({});
    if (!preSaleId)
        return;
    // Comes after take({}), which sets loading to false.
    setLoading(true);
    try {
        m_watch = m_comandas()
                      ->watchComandasWithItemsByPreSale(*preSaleId)
                      .listen([this](std::vector<ComandaWithItems> rows) { take(std::move(rows)); }, this,
                              [this](std::exception_ptr failure) {
                                  AppLogger::debug(QStringLiteral("Active cart comandas failed: ") +
                                                   errorText(failure));
                                  // The rows stay as last delivered; only the waiting ends.
                                  setLoading(false);
                              });
    } catch (...) {
        AppLogger::debug(QStringLiteral("Active cart comandas unavailable: ") +
                         errorText(std::current_exception()));
        setLoading(false);
    }
}

void ActiveCartComandasModel::take(std::vector<ComandaWithItems> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    setLoading(false);
}

void ActiveCartComandasModel::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

} // namespace brixo
