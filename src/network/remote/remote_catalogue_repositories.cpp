/*
 * Reads and writes the catalogue and its reference data over the server connection: products with
 * recipes, ingredients, taxes, categories, customers and areas. Several repositories only supply
 * an entity name to BaseRemoteRepository; those for products and ingredients also trim their JSON
 * and send stock changes as custom commands. The stock checks share one helper, and the check over
 * many products starts its reads in groups before it collects the answers. Failures pass to the
 * caller as exceptions, except in reserveStock, which turns standard ones into false.
 */
#include "network/remote/remote_catalogue_repositories.h"

#include <QHash>
#include <nlohmann/json.hpp>

namespace brixo {

namespace remote {

// Keeps the products in the order in which their ids first appear. A later row with a known id
// replaces the whole entry, recipe included, at its old place: rows p1, p2, p1 give two products,
// with p1 first and its content from the third row.
std::vector<ProductWithIngredients> readProductsWithRecipes(const QueryRows& rows) {
    std::vector<ProductWithIngredients> products;
    // Maps a product id to its index in products. The indexes stay valid because entries are only
    // appended or overwritten in place.
    QHash<QString, std::size_t> positions;
    for (const Json& row : rows) {
        ProductWithIngredients entry{Product::fromJson(row), {}, 0};
        for (const Json& line : list(row, "ingredients")) {
            // A line without a numeric quantity fails the whole read and is not counted as zero.
            // The order of the tests matters: operator[] on a const Json must not be given a
            // missing key, so contains comes first.
            if (!line.is_object() || !line.contains("quantity") || !line["quantity"].is_number())
                throw RecordReadError(QStringLiteral("Recipe line without quantity"));
            entry.ingredients.emplace_back(Ingredient::fromJson(object(line, "ingredient")),
                                           real(line, "quantity"));
        }
        const auto known = positions.constFind(entry.product.id);
        if (known != positions.cend()) {
            products[*known] = std::move(entry);
            continue;
        }
        // The size before the append is the index the entry is about to get, 0 for the first one.
        // This has to precede the move below, which empties the entry whose id is read here.
        positions.insert(entry.product.id, products.size());
        products.push_back(std::move(entry));
    }
    return products;
}

// Removes "images" when it is null or []; a list with at least one element stays, and so does data
// without the key. The caller's JSON is not touched, since data is a copy.
Json withoutEmptyImages(Json data) {
    const auto images = data.find("images");
    if (images != data.end() && (images->is_null() || (images->is_array() && images->empty())))
        data.erase(images);
    return data;
}

} // namespace remote

using namespace remote;

namespace {

// Only remote is a reference, and it is used before the first suspension; a use after the co_await
// would depend on the caller's object outliving the read. The other parameters live in the
// coroutine's frame.
QCoro::Task<bool> stockNotNegative(const RemoteContext& remote, QString query, QString id,
                                   bool (*notNegative)(const Json&)) {
    QCoro::Task<QueryRows> reading = remote.first(std::move(query), Params().put("id", id));
    const QueryRows rows = co_await std::move(reading);
    // No row counts as not negative, so an id the query finds nothing for does not block the
    // check. The test for empty also guards front().
    co_return rows.empty() || notNegative(rows.front());
}

bool productNotNegative(const Json& row) {
    // Zero still passes: stock 0 gives true, -1 gives false.
    return Product::fromJson(row).stock >= 0;
}

bool ingredientNotNegative(const Json& row) {
    return Ingredient::fromJson(row).stock >= 0.0;
}

template <class T>
QCoro::Task<std::vector<StockItemName>> namesOf(const RemoteContext& remote, QString query) {
    // Reads and parses full records, although just the id, the name and, for ingredients, the unit
    // are kept.
    QCoro::Task<QueryRows> reading = remote.once(std::move(query));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, [](const Json& row) {
        const T item = T::fromJson(row);
        // The choice is made at compile time, so item.unit is compiled for Ingredient alone and
        // the other record type needs no such member.
        if constexpr (std::is_same_v<T, Ingredient>)
            return StockItemName{item.id, item.name, item.unit};
        else
            return StockItemName{item.id, item.name, std::nullopt};
    });
}

} // namespace

// --- Products ---

RemoteProductRepository::RemoteProductRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("product")) {}

Json RemoteProductRepository::toJson(const Product& product) const {
    // Leaves the key out when there are no images, so the JSON does not carry an emptied list.
    return withoutEmptyImages(product.toJson());
}

// Takes the id and data by value, so the methods below can return its task without awaiting it.
// Their action texts are literals and are converted before the first suspension.
QCoro::Task<> RemoteProductRepository::productCommand(const char* action, QString productId, Json data) {
    QCoro::Task<> sending = m_remote.sendStrict(
        Command::custom(QString::fromUtf8(action), m_entityType, std::move(productId), std::move(data)));
    co_await std::move(sending);
}

WatchStream<std::vector<ProductWithIngredients>> RemoteProductRepository::watchProducts() {
    // Each delivery is parsed as a whole, so one bad recipe line fails the delivery and not just
    // its product.
    return m_remote.stream<std::vector<ProductWithIngredients>>(QStringLiteral("watchProducts:product"),
                                                                std::nullopt, &readProductsWithRecipes);
}

QCoro::Task<std::vector<ProductIngredient>>
RemoteProductRepository::getIngredientsForProduct(QString productId) {
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("getIngredientsForProduct:product"),
                                                    Params().put("productId", productId));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &ProductIngredient::fromJson);
}

QCoro::Task<> RemoteProductRepository::addIngredientToProduct(QString productId, QString ingredientId,
                                                              double quantity) {
    return productCommand("addIngredientToProduct", std::move(productId),
                          Params().put("ingredientId", ingredientId).put("quantity", Json(quantity)).json());
}

QCoro::Task<> RemoteProductRepository::removeIngredientFromProduct(QString productId, QString ingredientId) {
    return productCommand("removeIngredientFromProduct", std::move(productId),
                          Params().put("ingredientId", ingredientId).json());
}

QCoro::Task<> RemoteProductRepository::updateIngredientQuantity(QString productId, QString ingredientId,
                                                                double quantity) {
    return productCommand("updateIngredientQuantity", std::move(productId),
                          Params().put("ingredientId", ingredientId).put("quantity", Json(quantity)).json());
}

// Looks at the product's own stock; the ingredients of its recipe are covered by
// areStocksNonNegative.
QCoro::Task<bool> RemoteProductRepository::isStockNonNegative(QString productId) {
    return stockNotNegative(m_remote, QStringLiteral("isStockNonNegative:product"), std::move(productId),
                            &productNotNegative);
}

// The server's reads of each product, its recipe and the recipe's ingredients, asked for in two waves so
// that it answers each wave back to back; every read is awaited before the answer.
QCoro::Task<bool> RemoteProductRepository::areStocksNonNegative(QStringList productIds) {
    // QCoro tasks start when they are called, so filling these vectors already starts the reads
    // and awaiting them later collects the answers. Two products with recipes of 3 and 2 lines
    // start 4 reads in the first loop and 5 ingredient reads in the second.
    std::vector<QCoro::Task<bool>> products;
    std::vector<QCoro::Task<std::vector<ProductIngredient>>> recipes;
    for (const QString& id : productIds) {
        products.push_back(isStockNonNegative(id));
        recipes.push_back(getIngredientsForProduct(id));
    }
    // Stays true for an empty list of ids.
    bool enough = true;
    std::vector<QCoro::Task<bool>> ingredients;
    for (std::size_t i = 0; i < products.size(); ++i) {
        // Awaited in a statement of its own: inside the && below, an earlier false would skip the
        // await. products[i] and recipes[i] belong to the same id because they were appended
        // together.
        const bool productOk = co_await std::move(products[i]);
        enough = enough && productOk;
        const std::vector<ProductIngredient> recipe = co_await std::move(recipes[i]);
        // An ingredient used in several recipes is read once per line, as duplicates are not
        // merged.
        for (const ProductIngredient& line : recipe)
            ingredients.push_back(stockNotNegative(m_remote, QStringLiteral("isStockNonNegative:ingredient"),
                                                   line.ingredientId, &ingredientNotNegative));
    }
    for (QCoro::Task<bool>& ingredient : ingredients) {
        // Awaited before the && for the same reason as the products above.
        const bool ingredientOk = co_await std::move(ingredient);
        enough = enough && ingredientOk;
    }
    co_return enough;
}

QCoro::Task<std::vector<StockItemName>> RemoteProductRepository::getNames() {
    return namesOf<Product>(m_remote, QStringLiteral("watchAll:product"));
}

// Every caller reserves one unit at a time; any failure, a time-out or a lost connection included, is
// missing stock to the point of sale.
QCoro::Task<bool> RemoteProductRepository::reserveStock(QString productId, qint64) {
    try {
        QCoro::Task<CommandResult> sending =
            m_remote.send(Command::custom(QStringLiteral("reserveStock"), m_entityType, std::move(productId),
                                          Params().put("quantity", Json(1)).json()));
        const CommandResult result = co_await std::move(sending);
        co_return result.success();
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> RemoteProductRepository::restoreStock(QString productId, qint64 quantity) {
    // Unlike reserveStock, this sends the caller's quantity and lets failures through as
    // exceptions.
    return productCommand("restoreStock", std::move(productId),
                          Params().put("quantity", Json(quantity)).json());
}

QCoro::Task<> RemoteProductRepository::applyStockDelta(QString productId, qint64 delta) {
    // Sends the change and not a new total, so this PC need not know the current stock.
    return productCommand("applyStockDelta", std::move(productId), Params().put("delta", Json(delta)).json());
}

// --- Ingredients ---

RemoteIngredientRepository::RemoteIngredientRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("ingredient")) {}

Json RemoteIngredientRepository::toJson(const Ingredient& ingredient) const {
    // Same trimming of empty images as for products.
    return withoutEmptyImages(ingredient.toJson());
}

// Uses the same query and test as the ingredient reads of areStocksNonNegative. Stock is
// fractional here: 0.0 passes, -0.5 does not.
QCoro::Task<bool> RemoteIngredientRepository::isStockNonNegative(QString id) {
    return stockNotNegative(m_remote, QStringLiteral("isStockNonNegative:ingredient"), std::move(id),
                            &ingredientNotNegative);
}

QCoro::Task<std::vector<StockItemName>> RemoteIngredientRepository::getNames() {
    return namesOf<Ingredient>(m_remote, QStringLiteral("watchAll:ingredient"));
}

QCoro::Task<> RemoteIngredientRepository::applyStockDelta(QString id, double delta) {
    QCoro::Task<> sending =
        m_remote.sendStrict(Command::custom(QStringLiteral("applyStockDelta"), m_entityType, std::move(id),
                                            Params().put("delta", Json(delta)).json()));
    co_await std::move(sending);
}

// --- Reference data ---

RemoteTaxRepository::RemoteTaxRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("tax")) {}

WatchStream<std::vector<Tax>> RemoteTaxRepository::watchActiveTaxes() {
    // Passes an explicit empty object as parameters, since a default Json would be null.
    return m_remote.rowStream<Tax>(QStringLiteral("watchActiveTaxes:tax"), Json::object(), &Tax::fromJson);
}

// From here on the constructors only hand over the entity name.
RemoteCurrencyRepository::RemoteCurrencyRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("currency")) {}

RemoteProductCategoryRepository::RemoteProductCategoryRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("productCategory")) {}

RemoteExpenseCategoryRepository::RemoteExpenseCategoryRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("expenseCategory")) {}

RemoteSupplierRepository::RemoteSupplierRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("supplier")) {}

RemoteCustomerRepository::RemoteCustomerRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("customer")) {}

QCoro::Task<std::optional<Customer>> RemoteCustomerRepository::getCustomerById(QString id) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getCustomerById:customer"), Params().put("id", id));
    const QueryRows rows = co_await std::move(reading);
    // No row means no such customer. A failed read is not caught here, so the caller can tell the
    // two apart. Rows after the first are ignored.
    if (rows.empty())
        co_return std::nullopt;
    co_return Customer::fromJson(rows.front());
}

RemoteAreasRepository::RemoteAreasRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("area")) {}

QCoro::Task<std::vector<Area>> RemoteAreasRepository::getActiveAreas() {
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("getActiveAreas:area"));
    const QueryRows rows = co_await std::move(reading);
    // Returns what the query delivers; the areas are not tested for being active on this side.
    co_return readRows(rows, &Area::fromJson);
}

} // namespace brixo
