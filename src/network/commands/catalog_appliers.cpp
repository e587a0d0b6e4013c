/*
 * Registers the functions that carry out operations on taxes, exchange rates and recipe links in
 * the local database. For taxes and exchange rates upsertApplier() is given one function that
 * deletes by id and one that stores the sent data. A recipe link is identified by a product and an
 * ingredient instead of a single id, so it has an applier of its own that works out the pair
 * first. The registered functions hold the database by reference, so it must outlive the
 * operations object.
 */
#include "network/commands/catalog_appliers.h"

#include "data/app_database/app_database.h"
#include "network/commands/database_operations.h"
#include "network/commands/operation_data.h"
#include "network/commands/upsert_applier.h"

namespace brixo {

namespace {

// The whole row but its creation time; icon and colour only when sent.
TaxesCompanion taxOf(const QString& id, const OperationData& data) {
    TaxesCompanion row;
    row.id = id;
    // Fields that are not sent are still written: a missing name becomes empty text, a missing
    // rate 0 and a missing isActive true. An update that carries only {"rate": 21} would therefore
    // blank the name, so senders must send the full row.
    row.name = data.optionalText("name").value_or(QString());
    row.rate = data.real("rate", 0.0);
    row.isActive = data.boolean("isActive", true);
    row.startDate = data.date("startDate");
    row.endDate = data.date("endDate");
    row.note = data.optionalText("note");
    // Left unset when not sent, so an update does not overwrite the stored icon or colour.
    if (const std::optional<qint64> iconCode = data.strictInteger("iconCode"))
        row.iconCode = iconCode;
    if (const std::optional<qint64> colorValue = data.strictInteger("colorValue"))
        row.colorValue = colorValue;
    // The time of applying on this PC, not a time taken from the data.
    row.updatedAt = std::optional(QDateTime::currentDateTime());
    return row;
}

void upsertTax(const TaxesDao& taxes, Connection& connection, const QString& id, const OperationData& data) {
    const TaxesCompanion row = taxOf(id, data);
    // The lookup decides between update and create, so a create that arrives for a stored tax
    // updates it, and an update for an unknown one creates it.
    if (taxes.getTaxById(connection, id))
        taxes.updateTax(connection, row);
    else
        taxes.createTax(connection, row);
}

ExchangeRatesCompanion exchangeRateOf(const QString& id, const OperationData& data) {
    ExchangeRatesCompanion row;
    row.id = id;
    row.currencyId = data.requiredText("currencyId");
    row.rate = data.real("rate", 1.0);
    // The sender's creation time wins when it is there; otherwise the moment of applying stands
    // in.
    row.createdAt = data.lenientDate("createdAt").value_or(QDateTime::currentDateTime());
    return row;
}

// The link's product and ingredient: from data, else from the entity id "<productId>|<ingredientId>".
std::optional<std::pair<QString, QString>> linkKey(const Operation& operation, const OperationData& data) {
    std::optional<QString> productId = data.optionalText("productId");
    std::optional<QString> ingredientId = data.optionalText("ingredientId");
    const QStringList parts = operation.entityId().split(QLatin1Char('|'));
    // Data wins over the entity id, part by part: with entity id "p1|i9" and only ingredientId
    // "i2" in data, the key is p1 and i2. An entity id that does not split into exactly two parts
    // is ignored, and then data must name both.
    if (parts.size() == 2) {
        productId = productId.value_or(parts[0]);
        ingredientId = ingredientId.value_or(parts[1]);
    }
    if (!productId || !ingredientId)
        return std::nullopt;
    return std::pair{*productId, *ingredientId};
}

DatabaseOperations::Applier productIngredientApplier(AppDatabase& database) {
    return [&database](Connection& connection, const Operation& operation, const ActingUserContext&) {
        const bool deleting = operation.type() == OperationType::delete_;
        // Without data there is nothing to store, so such a create or update is skipped. A delete
        // may go on, since its entity id can name the pair.
        if (!operation.data() && !deleting)
            return;
        // Stands in for the data of a delete that has none, so that linkKey() finds no fields and
        // turns to the entity id.
        const Json none = Json::object();
        const OperationData data(operation.data() ? *operation.data() : none);
        const auto key = linkKey(operation, data);
        if (!key)
            return;
        // Both branches use the same key, so a link is removed under the pair it was stored under.
        // A quantity that is not sent is stored as 0.
        if (deleting)
            database.productsDao().removeIngredientFromProduct(connection, key->first, key->second);
        else
            upsertRow(connection, ProductIngredientsCompanion::insert(key->first, key->second,
                                                                      data.real("quantity", 0.0)));
    };
}

} // namespace

void registerCatalogAppliers(DatabaseOperations& operations, AppDatabase& database) {
    operations.setApplier(
        EntityType::tax,
        upsertApplier([&database](Connection& c, const QString& id) { database.taxesDao().deleteTax(c, id); },
                      [&database](Connection& c, const QString& id, const OperationData& data) {
                          upsertTax(database.taxesDao(), c, id, data);
                      }));
    // Unlike a tax, a rate is stored with a single upsert and no lookup, so exchangeRateOf() fills
    // the creation time too.
    operations.setApplier(EntityType::exchangeRate,
                          upsertApplier<MissingId::useEntityId>(
                              [&database](Connection& c, const QString& id) {
                                  database.exchangeRatesDao().deleteExchangeRate(c, id);
                              },
                              [](Connection& c, const QString& id, const OperationData& data) {
                                  upsertRow(c, exchangeRateOf(id, data));
                              }));
    operations.setApplier(EntityType::productIngredient, productIngredientApplier(database));
}

} // namespace brixo
