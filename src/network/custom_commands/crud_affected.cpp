/*
 * Turns one entity and its id into two lists of (entity, id) references: rows that hang on it as
 * children, and related rows as relatives. captureCrudAffected picks the queries by entity type
 * and drives one AffectedCollector per call, whose methods append to the shared m_rows while they
 * read. All reads go through the caller's connection, so they see the state of its open
 * transaction. The collector is emptied by take() as the last step.
 */
#include "network/custom_commands/crud_affected.h"

#include "data/app_database/app_database.h"

namespace brixo {

namespace {

// Gathers the references in the order they are read.
class AffectedCollector {
public:
    AffectedCollector(Connection& connection, AppDatabase& database)
        : m_connection(connection)
        , m_database(database) {}

    // Moves the lists out, so the collector has nothing reliable left afterwards; call it once,
    // when all queries are done.
    [[nodiscard]] AffectedRows take() { return std::move(m_rows); }

    void child(EntityType entity, const QString& id) { m_rows.children.emplace_back(entity, id); }
    void relative(EntityType entity, const QString& id) { m_rows.relatives.emplace_back(entity, id); }

    // The first column of every row, in table order.
    [[nodiscard]] QStringList ids(const char* sql, const QString& id) const {
        // The ids are read into a list of their own before a caller appends or runs another query,
        // so no nested select works inside an open row loop here.
        QStringList result;
        for (const SqlRow& row : m_connection.select(QString::fromLatin1(sql), {id}))
            result.append(dao::textValue(row.value(0)));
        return result;
    }
    void children(EntityType entity, const char* sql, const QString& id) {
        for (const QString& childId : ids(sql, id))
            child(entity, childId);
    }

    // A placeholder can bind a value but not a column name, so the column is put into the text and
    // only the id is bound. Callers pass literals for the column. A recipe line is referenced by
    // both halves of its key: product "p1" with ingredient "i7" becomes "p1|i7".
    void recipeLines(const char* column, const QString& id) {
        const QString sql = QStringLiteral("SELECT * FROM product_ingredients WHERE %1 = ? ORDER BY rowid")
                                .arg(QLatin1String(column));
        for (const ProductIngredient& line :
             dao::selectRecords<ProductIngredientsTable>(m_connection, sql, {id}))
            child(EntityType::productIngredient, line.productId + u'|' + line.ingredientId);
    }
    // Follows the recipe as stored at the time of the call; a product without recipe lines adds
    // nothing.
    void recipeIngredients(const QString& productId) {
        for (const ProductIngredient& line :
             m_database.productsDao().getIngredientsForProduct(m_connection, productId))
            relative(EntityType::ingredient, line.ingredientId);
    }
    // A sale line may have no product; it then adds neither a product nor ingredients.
    void productWithRecipe(const std::optional<QString>& productId) {
        if (!productId)
            return;
        relative(EntityType::product, *productId);
        recipeIngredients(*productId);
    }
    // Comandas go with their turn, pre-sale or area, their items with them.
    void comandas(const char* column, const QString& id) {
        const QString sql =
            QStringLiteral("SELECT id FROM comandas WHERE %1 = ? ORDER BY rowid").arg(QLatin1String(column));
        // Goes depth first: with comandas A and B the children come out as A, the items of A, B,
        // the items of B.
        for (const SqlRow& row : m_connection.select(sql, {id})) {
            const QString comandaId = dao::textValue(row.value(0));
            child(EntityType::comanda, comandaId);
            children(EntityType::comandaItem,
                     "SELECT id FROM comanda_items WHERE comanda_id = ? ORDER BY rowid", comandaId);
        }
    }
    void stockItem(bool product, const QString& id) {
        relative(product ? EntityType::product : EntityType::ingredient, id);
    }
    // The ingredient wins when a line names both, and a line that names neither adds nothing.
    void purchaseLine(const PurchaseItem& line) {
        if (line.ingredientId)
            relative(EntityType::ingredient, *line.ingredientId);
        else if (line.productId)
            relative(EntityType::product, *line.productId);
    }

    void sale(const QString& id);
    void purchase(const QString& id);
    void saleReturn(const QString& id);
    void merma(const QString& id);

    Connection& m_connection;
    AppDatabase& m_database;

private:
    AffectedRows m_rows;
};

// Lines become children first, then each product is followed by its ingredients. Two lines for p1
// and p2 that share ingredient i1 give the relatives p1, i1, p2, i1, repeats included.
void AffectedCollector::sale(const QString& id) {
    const std::vector<SaleItem> lines = m_database.salesDao().getSaleItems(m_connection, id);
    for (const SaleItem& line : lines)
        child(EntityType::saleItem, line.id);
    for (const SaleItem& line : lines)
        productWithRecipe(line.productId);
}

void AffectedCollector::purchase(const QString& id) {
    const std::vector<PurchaseItem> lines = m_database.purchasesDao().getPurchaseItems(m_connection, id);
    for (const PurchaseItem& line : lines)
        child(EntityType::purchaseItem, line.id);
    for (const PurchaseItem& line : lines)
        purchaseLine(line);
}

// Needs the stored return for its sale id, so an unknown id yields nothing. The sale comes first
// among the relatives, then for each returned line its sale line, product and ingredients.
void AffectedCollector::saleReturn(const QString& id) {
    const auto stored = dao::recordById<SaleReturnsTable>(m_connection, id);
    if (!stored)
        return;
    const std::vector<SaleReturnItem> lines = m_database.returnsDao().getReturnItems(m_connection, id);
    for (const SaleReturnItem& line : lines)
        child(EntityType::saleReturnItem, line.id);
    relative(EntityType::sale, stored->saleId);
    for (const SaleReturnItem& line : lines) {
        // A returned line whose sale line is gone still counts as a child, but leads to no
        // product.
        const auto saleLine = dao::recordById<SaleItemsTable>(m_connection, line.saleItemId);
        if (!saleLine)
            continue;
        relative(EntityType::saleItem, saleLine->id);
        productWithRecipe(saleLine->productId);
    }
}

// The record's movement is the one its DAO writes and removes with it, found by its values.
void AffectedCollector::merma(const QString& id) {
    // Both the movement and the stock item are found from the stored record. If no movement
    // matches, only that child is left out; the stock item is still listed.
    const std::optional<Merma> record = m_database.mermasDao().getMermaById(m_connection, id);
    if (!record)
        return;
    if (const std::optional<QString> movement = m_database.mermasDao().findMovementId(m_connection, *record))
        child(EntityType::stockMovement, *movement);
    stockItem(record->entityType == StockEntityType::product, record->entityId);
}

} // namespace

// An id without a row gives empty lists rather than an error, as does an entity type that has no
// case below.
AffectedRows captureCrudAffected(Connection& connection, AppDatabase& database, EntityType entity,
                                 const QString& id) {
    AffectedCollector rows(connection, database);
    switch (entity) {
    // Products and ingredients reach the same recipe table, each through its own half of the key.
    case EntityType::product:
        rows.recipeLines("product_id", id);
        break;
    case EntityType::ingredient:
        rows.recipeLines("ingredient_id", id);
        break;
    case EntityType::user:
        rows.children(EntityType::userArea, "SELECT id FROM user_areas WHERE user_id = ? ORDER BY rowid", id);
        break;
    case EntityType::sale:
        rows.sale(id);
        break;
    case EntityType::workingTurn:
        rows.comandas("working_turn_id", id);
        break;
    case EntityType::preSale:
        rows.comandas("pre_sale_id", id);
        break;
    case EntityType::purchase:
        rows.purchase(id);
        break;
    // A purchase line has no children; only the stock item it names is related.
    case EntityType::purchaseItem:
        if (const auto line = dao::recordById<PurchaseItemsTable>(connection, id))
            rows.purchaseLine(*line);
        break;
    case EntityType::saleReturn:
        rows.saleReturn(id);
        break;
    case EntityType::stockMovement:
        if (const auto movement = database.stockMovementsDao().getMovementById(connection, id))
            rows.stockItem(movement->entityType == StockEntityType::product, movement->entityId);
        break;
    // Comandas and user areas are children of the area, while its products are listed as
    // relatives, because they outlive it and are read again after the delete.
    case EntityType::area:
        rows.comandas("area_id", id);
        rows.children(EntityType::userArea, "SELECT id FROM user_areas WHERE area_id = ? ORDER BY rowid", id);
        for (const QString& productId :
             rows.ids("SELECT id FROM products WHERE area_id = ? ORDER BY rowid", id))
            rows.relative(EntityType::product, productId);
        break;
    case EntityType::comanda:
        rows.children(EntityType::comandaItem,
                      "SELECT id FROM comanda_items WHERE comanda_id = ? ORDER BY rowid", id);
        break;
    case EntityType::merma:
        rows.merma(id);
        break;
    // Cart items are children of the cart; pre-sales that point to it are relatives.
    case EntityType::cartInstance:
        rows.children(EntityType::cartItem,
                      "SELECT id FROM cart_items WHERE cart_instance_id = ? ORDER BY rowid", id);
        for (const QString& preSaleId :
             rows.ids("SELECT id FROM pre_sales WHERE cart_instance_id = ? ORDER BY rowid", id))
            rows.relative(EntityType::preSale, preSaleId);
        break;
    default:
        break;
    }
    return rows.take();
}

} // namespace brixo
