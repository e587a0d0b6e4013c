/*
 * Reads and writes ingredients and keeps their stock. Stock changes in two ways: applyStockDelta
 * checks and writes in one statement and reports whether it took effect, while increaseStock and
 * decreaseStock write without a check and leave the verdict to isStockNonNegative. Both checks
 * accept a result down to ingredientStockTolerance below zero, so a remainder that rounding leaves
 * just under zero is not taken for a shortage.
 */
#include "data/daos/ingredients_dao.h"

#include "core/formatting/text_normalizer.h"
#include "core/l10n/l10n.h"
#include "data/daos/stock_items_by_id.h"
#include "data/tables/table_info.h"

namespace brixo {

QString IngredientsDao::createIngredient(Connection& connection,
                                         const IngredientsCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

bool IngredientsDao::updateIngredient(Connection& connection, const IngredientsCompanion& companion) const {
    return dao::replaceById(connection, companion);
}

int IngredientsDao::deleteById(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, IngredientsTable::info(), id);
}

std::optional<Ingredient> IngredientsDao::getById(Connection& connection, const QString& id) const {
    return dao::recordById<IngredientsTable>(connection, id);
}

std::optional<Ingredient> IngredientsDao::getByCode(Connection& connection, const QString& code) const {
    return dao::selectRecord<IngredientsTable>(
        connection, QStringLiteral("SELECT * FROM ingredients WHERE code = ?"), {code});
}

// The query has no ORDER BY and an id without a row is simply missing, so match the result to the
// ids by id, not by position.
std::vector<Ingredient> ingredientsByIds(Connection& connection, const QStringList& ids) {
    // Built once, on the first call: the ids travel as a single bound value, so their number does
    // not change the SQL text.
    static const QString sql = QStringLiteral("SELECT %1 FROM ingredients WHERE %2")
                                   .arg(dao::columnsWithoutPictures(IngredientsTable::info(), u"ingredients"),
                                        QStringView(dao::idInList));
    return dao::selectRecords<IngredientsTable>(connection, sql, {dao::idList(ids)}, u"ingredients");
}

std::vector<Ingredient> IngredientsDao::getAll(Connection& connection) const {
    return dao::selectRecords<IngredientsTable>(
        connection, QStringLiteral("SELECT * FROM ingredients ORDER BY created_at DESC"));
}

std::vector<StockItemName> IngredientsDao::getNames(Connection& connection) const {
    std::vector<StockItemName> names;
    // Reads just the three columns a name needs instead of whole records, in no fixed order.
    for (const SqlRow& row : connection.select(QStringLiteral("SELECT id, name, unit FROM ingredients")))
        names.push_back({dao::textValue(row.value(u"id")), dao::textValue(row.value(u"name")),
                         unitTypeFromName(dao::textValue(row.value(u"unit")))});
    return names;
}

WatchQuery<std::vector<Ingredient>> IngredientsDao::watchAll() const {
    return [dao = *this](Connection& connection) { return dao.getAll(connection); };
}

std::vector<Ingredient> IngredientsDao::filterByName(Connection& connection, const QString& query) const {
    return dao::selectRecords<IngredientsTable>(
        connection,
        QStringLiteral("SELECT * FROM ingredients WHERE lower(name) LIKE ? ORDER BY created_at DESC"),
        {dao::containsPattern(TextNormalizer::normalize(query))});
}

bool IngredientsDao::applyStockDelta(Connection& connection, const QString& id, double delta) const {
    // WHERE and MAX both work on the stock before the update, which is why delta is bound twice.
    // Stock 5 with delta -3 becomes 2. A result under zero but within the tolerance is stored as
    // 0.0, and one further below matches no row, so neither stock nor updated_at changes.
    connection.execute(QStringLiteral("UPDATE ingredients SET stock = MAX(stock + ?, 0.0), updated_at = ? "
                                      "WHERE id = ? AND stock + ? >= ?"),
                       {delta, dao::nowSeconds(), id, delta, -ingredientStockTolerance});
    // False means either too little stock or an unknown id. The count belongs to the latest write
    // on this connection, so no other write may come between.
    return connection.changes() > 0;
}

void IngredientsDao::increaseStock(Connection& connection, const QString& id, double amount) const {
    connection.execute(QStringLiteral("UPDATE ingredients SET stock = stock + ? WHERE id = ?"), {amount, id});
}

void IngredientsDao::decreaseStock(Connection& connection, const QString& id, double amount) const {
    // Has no floor: taking 3 from a stock of 1 stores -2, which isStockNonNegative then reports as
    // false.
    connection.execute(QStringLiteral("UPDATE ingredients SET stock = stock - ? WHERE id = ?"), {amount, id});
}

// An unknown id also gives false, since no row comes back.
bool IngredientsDao::isStockNonNegative(Connection& connection, const QString& id) const {
    return !connection
                .select(QStringLiteral("SELECT 1 FROM ingredients WHERE id = ? AND stock >= ?"),
                        {id, -ingredientStockTolerance})
                .empty();
}

std::optional<QString> IngredientsDao::getIngredientInUseReason(Connection& connection,
                                                                const QString& id) const {
    // EXISTS returns one row holding 0 or 1 even when no product uses the ingredient, so front()
    // has a row to read.
    const auto rows = connection.select(
        QStringLiteral(
            "SELECT EXISTS(SELECT 1 FROM product_ingredients WHERE ingredient_id = ?) AS in_products"),
        {id});
    // The reason is text in the current language, ready to show. deleteById does not ask for it,
    // so a caller who wants the explanation must call this first.
    if (dao::integerValue(rows.front().value(u"in_products")) != 0)
        return currentL10n().sNoSePuedeEliminarElIngredientePorqueEsta();
    return std::nullopt;
}

} // namespace brixo
