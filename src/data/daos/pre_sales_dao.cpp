/*
 * Moves a pre-sale from active to paid or cancelled, and back again when a payment is undone.
 * Paying and cancelling pass through changeStatus, which checks the current status, and then
 * updateStatus, which writes the new one. The sale id lives both in the pre-sale and in its
 * comandas, so paying sets it in both places and resetToActive clears it in both, each within one
 * transaction.
 */
#include "data/daos/pre_sales_dao.h"

#include "core/exceptions/dao_errors.h"

namespace brixo {

namespace {

// Only active rows count, so a paid or cancelled pre-sale does not keep its cart from getting a
// new one. The rowid settles equal creation times in favour of the later row.
const QString activeOfCart =
    QStringLiteral("SELECT * FROM pre_sales WHERE cart_instance_id = ? AND status = 'active' "
                   "ORDER BY created_at DESC, rowid DESC LIMIT 1");

// The comandas of a paid pre-sale name its sale too, so that their history shows which sale they were.
void linkComandasToSale(Connection& connection, const QString& preSaleId, const QString& saleId) {
    connection.execute(QStringLiteral("UPDATE comandas SET sale_id = ? WHERE pre_sale_id = ?"),
                       {saleId, preSaleId});
}

} // namespace

QString PreSalesDao::createPreSale(Connection& connection, const std::optional<QString>& cartInstanceId,
                                   const NewPreSale& options) const {
    const QString id = options.id.value_or(generateUuid());
    // An id asked for in the options is dropped when the cart already has an active pre-sale: with
    // "a" active, asking for "b" returns "a", so callers must go on with the returned id. Without
    // a cart, or with another status, the row is inserted without this lookup.
    if (cartInstanceId && options.status == PreSaleStatus::active) {
        if (const auto active = getPreSaleByCartInstanceId(connection, *cartInstanceId))
            return active->id;
    }
    insertRow(connection,
              PreSalesCompanion::insert(
                  options.status, {.id = id, .cartInstanceId = cartInstanceId, .saleId = options.saleId}));
    return id;
}

// The check and the write share a transaction, so the status checked is the one replaced. The
// refusal text must end ready for the status name that is appended. When forced, nothing is read,
// and an unknown id changes no row without raising an error.
void PreSalesDao::changeStatus(Connection& connection, const QString& id, bool force, const QString& refusal,
                               PreSaleStatus status, const std::optional<QString>& saleId) const {
    connection.transaction([&] {
        if (!force) {
            const auto preSale = getPreSaleById(connection, id);
            if (!preSale)
                throw PlainError(QStringLiteral("Pre-venta no encontrada: ") + id);
            if (preSale->status != PreSaleStatus::active)
                throw PlainError(refusal + toName(preSale->status));
        }
        updateStatus(connection, id, status, saleId);
    });
}

void PreSalesDao::markAsPaid(Connection& connection, const QString& id, const QString& saleId,
                             bool force) const {
    // Encloses the transaction of changeStatus, so that the paid status and the link of the
    // comandas are stored together or not at all. A refusal throws before the comandas are
    // touched.
    connection.transaction([&] {
        changeStatus(connection, id, force,
                     QStringLiteral("No se puede marcar como pagada una pre-venta en estado "),
                     PreSaleStatus::paid, saleId);
        linkComandasToSale(connection, id, saleId);
    });
}

void PreSalesDao::markAsCancelled(Connection& connection, const QString& id, bool force) const {
    // Passes no sale id, which leaves the column as it stands.
    changeStatus(connection, id, force, QStringLiteral("No se puede cancelar una pre-venta en estado "),
                 PreSaleStatus::cancelled, std::nullopt);
}

int PreSalesDao::updateStatus(Connection& connection, const QString& id, PreSaleStatus status,
                              const std::optional<QString>& saleId) const {
    PreSalesCompanion changes{.status = status,
                              .updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime())};
    // Without a sale id the field stays out of the changes and the column keeps its value; it does
    // not become NULL.
    if (saleId)
        changes.saleId = saleId;
    return updateRows(connection, changes, QStringLiteral("id = ?"), {id});
}

void PreSalesDao::resetToActive(Connection& connection, const QString& id) const {
    connection.transaction([&] {
        // Here saleId is present but holds an empty optional, which writes NULL. Leaving the field
        // out would keep the id of the sale that was undone.
        updateRows(connection,
                   PreSalesCompanion{.saleId = std::optional<QString>(),
                                     .status = PreSaleStatus::active,
                                     .updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime())},
                   QStringLiteral("id = ?"), {id});
        // Reverses linkComandasToSale, selecting by the pre-sale and not by the sale id.
        connection.execute(QStringLiteral("UPDATE comandas SET sale_id = NULL WHERE pre_sale_id = ?"), {id});
    });
}

std::optional<PreSale> PreSalesDao::getPreSaleById(Connection& connection, const QString& id) const {
    return dao::recordById<PreSalesTable>(connection, id);
}

std::vector<PreSale> PreSalesDao::getAllPreSales(Connection& connection) const {
    return dao::selectRecords<PreSalesTable>(connection,
                                             QStringLiteral("SELECT * FROM pre_sales ORDER BY rowid"));
}

std::optional<PreSale> PreSalesDao::getPreSaleByCartInstanceId(Connection& connection,
                                                               const QString& cartInstanceId) const {
    return dao::selectRecord<PreSalesTable>(connection, activeOfCart, {cartInstanceId});
}

std::vector<PreSale> PreSalesDao::getPreSalesOfCartInstance(Connection& connection,
                                                            const QString& cartInstanceId) const {
    // Has no ORDER BY, so callers cannot count on the order of the rows.
    return dao::selectRecords<PreSalesTable>(
        connection, QStringLiteral("SELECT * FROM pre_sales WHERE cart_instance_id = ?"), {cartInstanceId});
}

void PreSalesDao::upsertPreSaleRow(Connection& connection, const PreSalesCompanion& companion) const {
    upsertRow(connection, companion);
}

int PreSalesDao::deletePreSale(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, PreSalesTable::info(), id);
}

} // namespace brixo
