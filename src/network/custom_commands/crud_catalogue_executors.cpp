// The CRUD executors of products, ingredients, currencies, users, customers, suppliers, areas and settings.

#include "core/exceptions/dao_errors.h"
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "network/custom_commands/crud_data.h"
#include "network/custom_commands/crud_executor_shapes.h"

#include <QLocale>
#include <type_traits>

namespace brixo::crud {

namespace {

QDateTime now() {
    return QDateTime::currentDateTime();
}

// A real as a stock failure names it: shortest form, always with a fraction ("-3.0", "0.25").
QString deltaText(double delta) {
    // The shortest form drops a zero fraction, so -3 comes out as "-3" and gets ".0" below, while
    // 0.25 is kept. An exponent such as "1e+30" is left alone because of its 'e', and "nan" and
    // "inf" because of their 'n'.
    QString text = QString::number(delta, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += QStringLiteral(".0");
    return text;
}

// A stock change travels as a delta: a non-null "stockDelta" on an update.
bool carriesStockDelta(const Operation& operation, const Json& data) {
    // The type is tested first, so a "stockDelta" in a create is ignored and the row is written in
    // the usual way. An update with a null delta is also treated as an ordinary update.
    return operation.type() == OperationType::update && OperationData(data).has("stockDelta");
}

// The columns both products and ingredients carry. The stock of a stored row is left alone: only deltas
// change it, so that a client's stale stock never undoes the sales made meanwhile.
template <class Companion> void stockItemOf(Companion& row, const CrudData& data) {
    // Works for both companions because their columns share these names. Each call leaves the
    // column unset when a stored row is written and the key is missing.
    data.text(row.name, "name");
    data.text(row.code, "code");
    data.real(row.unitaryPriceBuy, "unitaryPriceBuy");
    data.optionalText(row.description, "description");
    // A present null clears the images, while a missing key on a stored row keeps them;
    // parseImages runs only if the column is written.
    data.set(row.images, "images", [&] { return parseImages(data.find("images")); });
}

// Fills all columns but id and updatedAt, which writeProduct adds because their source depends on
// the operation.
ProductsCompanion productOf(const CrudData& data) {
    ProductsCompanion row;
    stockItemOf(row, data);
    data.real(row.unitaryPriceSell, "unitaryPriceSell");
    // With "stock": 5 in an update the column stays unset and the stored stock survives; in a
    // create the same key sets the opening stock.
    if (!data.ontoStoredRow())
        data.whole(row.stock, "stock");
    // Products count in whole units, so 2.9 becomes 2. Ingredients read the same key as a real.
    data.whole(row.stockMin, "stockMin");
    // The fallback also applies to a null: an update with "active": null sets the product active.
    data.flag(row.active, "active", true);
    data.optionalText(row.areaId, "areaId");
    data.optionalText(row.taxId, "taxId");
    data.optionalText(row.categoryId, "categoryId");
    return row;
}

// Stock and minimum keep their fractions here. A missing unit on a new row means piece, but a name
// that is no unit fails.
IngredientsCompanion ingredientOf(const CrudData& data) {
    IngredientsCompanion row;
    stockItemOf(row, data);
    if (!data.ontoStoredRow())
        data.real(row.stock, "stock");
    data.real(row.stockMin, "stockMin");
    data.set(row.unit, "unit", [&] { return data.enumeration("unit", UnitType::piece); });
    return row;
}

void writeProduct(const ProductsDao& products, Connection& connection, const Operation& operation,
                  const Json& json) {
    // A delta is handled alone: the other keys of the same data are not written, and the method
    // returns before the companion is built.
    if (carriesStockDelta(operation, json)) {
        // Truncates toward zero, so -2.7 is applied as -2 and 0.5 as 0. The flag only affects
        // column writes, none of which happen here.
        const qint64 whole = CrudData(json, true).whole("stockDelta");
        // The DAO reports a refused change by returning false; throwing turns that into a failure
        // of the operation that names the product and the delta.
        if (!products.applyStockDelta(connection, operation.entityId(), whole))
            throw StateError(QStringLiteral("Stock insuficiente para producto ") + operation.entityId() +
                             QStringLiteral(" con delta ") + QString::number(whole));
        return;
    }
    // The operation type decides between create and update here; the row is not looked up first.
    const CrudData data(json, operation.type() == OperationType::update);
    ProductsCompanion row = productOf(data);
    if (data.ontoStoredRow()) {
        // An update takes the id from the operation and ignores any "id" in the data, while a
        // create takes it from the data.
        row.id = operation.entityId();
        row.updatedAt = std::optional(now());
        writeOntoStoredRow(connection, row);
    } else {
        row.id = data.read().requiredText("id");
        products.createProduct(connection, row);
    }
}

// Follows the same two paths as writeProduct, with a fractional delta.
void writeIngredient(const IngredientsDao& ingredients, Connection& connection, const Operation& operation,
                     const Json& json) {
    if (carriesStockDelta(operation, json)) {
        // Not truncated: -0.25 takes a quarter of a unit. The check above has already ruled out a
        // null.
        const double amount = CrudData(json, true).requiredReal("stockDelta");
        if (!ingredients.applyStockDelta(connection, operation.entityId(), amount))
            throw StateError(QStringLiteral("Stock insuficiente para ingrediente ") + operation.entityId() +
                             QStringLiteral(" con delta ") + deltaText(amount));
        return;
    }
    const CrudData data(json, operation.type() == OperationType::update);
    IngredientsCompanion row = ingredientOf(data);
    if (data.ontoStoredRow()) {
        row.id = operation.entityId();
        row.updatedAt = std::optional(now());
        writeOntoStoredRow(connection, row);
    } else {
        row.id = data.read().requiredText("id");
        ingredients.createIngredient(connection, row);
    }
}

void writeCurrency(const CurrenciesDao& currencies, Connection& connection, const Operation& operation,
                   const Json& json) {
    // As with products, the operation type alone decides whether missing keys mean "keep" or "use
    // the default".
    const CrudData data(json, operation.type() == OperationType::update);
    CurrenciesCompanion row;
    data.text(row.code, "code");
    data.text(row.name, "name");
    // A new currency without a rate gets 1.0. On an update a missing key keeps the stored rate,
    // but a null writes 1.0.
    data.real(row.exchangeRate, "exchangeRate", 1.0);
    data.set(row.symbol, "symbol",
             [&] { return data.read().optionalText("symbol").value_or(QStringLiteral("$")); });
    data.flag(row.isBase, "isBase", false);
    if (data.ontoStoredRow()) {
        row.id = operation.entityId();
        writeOntoStoredRow(connection, row);
    } else {
        row.id = data.read().requiredText("id");
        currencies.createCurrency(connection, row);
    }
}

// Reads the modules a user holds now, so that writeUser can hand the same list back when the data
// says nothing about them.
std::vector<BrixoModules> storedModules(const UsersDao& users, Connection& connection, const QString& id) {
    std::vector<BrixoModules> modules;
    for (const Permission& permission : users.getModulesForUser(connection, id))
        modules.push_back(permission.module);
    return modules;
}

// A password only ever enters with a new user; on a stored user "changePassword" alone sets one, since
// clients read users without passwords.
void writeUser(const UsersDao& users, Connection& connection, const Json& json) {
    const std::optional<QString> id = dataId(json);
    if (!id)
        return;
    // The lookup decides, not the operation type: an update for an unknown id creates the user,
    // and a create for a known id updates it.
    const CrudData data(json, users.getUserById(connection, *id).has_value());
    UsersCompanion row;
    row.id = *id;
    data.text(row.name, "name");
    if (!data.ontoStoredRow()) {
        // Text that is already a hash is stored as it came, since hashing it again would make the
        // password unusable. Without a password the column stays unset.
        if (const std::optional<QString> password = data.read().optionalText("password"))
            row.password =
                PasswordHasher::isPlaintext(*password) ? PasswordHasher::hash(*password) : *password;
    }
    // A null role counts as missing and leaves the column unset, unlike the avatar below, where a
    // null clears the path.
    if (data.read().has("role"))
        row.role = data.enumeration("role", UserRole::cashier);
    if (data.contains("avatarPath"))
        row.avatarPath = data.read().optionalText("avatarPath");
    row.updatedAt = std::optional(now());
    // Only a stored user whose data lacks the key keeps its modules. A null or an empty list gives
    // an empty list, as does a new user without the key.
    const bool keepModules = data.ontoStoredRow() && !data.contains("modules");
    const std::vector<BrixoModules> modules =
        keepModules ? storedModules(users, connection, *id) : parseModules(data.find("modules"));
    if (data.ontoStoredRow())
        users.updateUserFromSync(connection, row, modules);
    else
        users.createUserFromSync(connection, row, modules);
}

// Looks the row up by data "id", then creates or updates it; nothing without an id.
template <class Dao, class Fill, class Create>
void lookUpAndWrite(const Dao& dao, Connection& connection, const Json& json, Fill fill, Create create) {
    const std::optional<QString> id = dataId(json);
    if (!id)
        return;
    using Companion = std::invoke_result_t<Fill, const CrudData&>;
    // The companion type comes from what fill returns, and its table() names the table to search,
    // so the lookup and the write cannot point to different tables.
    const CrudData data(json, dao::rowExists(connection, Companion::table(), *id));
    Companion row = fill(data);
    // Set after fill, which leaves the id alone; both write paths need it.
    row.id = *id;
    if (data.ontoStoredRow())
        writeOntoStoredRow(connection, row);
    else
        (dao.*create)(connection, row);
}

// Has no id of its own; lookUpAndWrite adds it. A null name fails if the column is written, while
// a null in the optional texts clears them.
CustomersCompanion customerOf(const CrudData& data) {
    CustomersCompanion row;
    data.text(row.name, "name");
    data.optionalText(row.phone, "phone");
    data.optionalText(row.email, "email");
    data.optionalText(row.address, "address");
    data.optionalText(row.notes, "notes");
    data.optionalText(row.defaultDiscountType, "defaultDiscountType");
    data.real(row.defaultDiscountValue, "defaultDiscountValue");
    // Set outside the key rule, so each write stamps the row even when the data carries nothing
    // else.
    row.updatedAt = std::optional(now());
    return row;
}

SuppliersCompanion supplierOf(const CrudData& data) {
    SuppliersCompanion row;
    data.text(row.name, "name");
    data.optionalText(row.contact, "contact");
    data.optionalText(row.phone, "phone");
    data.optionalText(row.email, "email");
    data.optionalText(row.address, "address");
    data.optionalText(row.notes, "notes");
    row.updatedAt = std::optional(now());
    return row;
}

AreasCompanion areaOf(const CrudData& data) {
    AreasCompanion row;
    data.text(row.name, "name");
    data.optionalText(row.description, "description");
    // Goes through set() because optionalWhole may give a null, which clears the column. A value
    // such as 3.5 fails instead of being truncated.
    data.set(row.iconCode, "iconCode", [&] { return data.optionalWhole("iconCode"); });
    data.set(row.colorValue, "colorValue", [&] { return data.optionalWhole("colorValue"); });
    data.flag(row.active, "active", true);
    // A new area without a date gets the current time. On a stored row a missing key keeps the
    // date, but a null replaces it with the current time.
    data.date(row.createdAt, "createdAt");
    row.updatedAt = std::optional(now());
    return row;
}

void writeSetting(const AppSettingsDao& settings, Connection& connection, const Json& json) {
    // Only find() is used, so the flag has no effect here. Creates and updates take the same path,
    // and the key comes from the data, not from the operation.
    const CrudData data(json, false);
    const Json* key = data.find("key");
    const Json* value = data.find("value");
    // Both must be texts; {"key": "a", "value": 5} writes nothing and raises no error.
    if (key && value && key->is_string() && value->is_string())
        settings.set(connection, QString::fromStdString(key->get<std::string>()),
                     QString::fromStdString(value->get<std::string>()));
}

} // namespace

// Registers a delete and a write callback for each entity type. The callbacks capture local
// references by reference, which binds them to the DAOs themselves, so they stay valid after this
// returns but must not outlive those DAOs.
void addCatalogueExecutors(DatabaseOperations& operations, AppDatabase& database) {
    const ProductsDao& products = database.productsDao();
    const IngredientsDao& ingredients = database.ingredientsDao();
    const CurrenciesDao& currencies = database.currenciesDao();
    const UsersDao& users = database.usersDao();
    const CustomersDao& customers = database.customersDao();
    const SuppliersDao& suppliers = database.suppliersDao();
    const AreasDao& areas = database.areasDao();
    const AppSettingsDao& settings = database.appSettingsDao();

    operations.setApplier(
        EntityType::product,
        applier([&products](Connection& c, const QString& id) { products.deleteProduct(c, id); },
                [&products](Connection& c, const Operation& operation, const Json& data,
                            const ActingUserContext&) { writeProduct(products, c, operation, data); }));
    operations.setApplier(
        EntityType::ingredient,
        applier(
            [&ingredients](Connection& c, const QString& id) { ingredients.deleteById(c, id); },
            [&ingredients](Connection& c, const Operation& operation, const Json& data,
                           const ActingUserContext&) { writeIngredient(ingredients, c, operation, data); }));
    operations.setApplier(
        EntityType::currency,
        applier([&currencies](Connection& c, const QString& id) { currencies.deleteCurrency(c, id); },
                [&currencies](Connection& c, const Operation& operation, const Json& data,
                              const ActingUserContext&) { writeCurrency(currencies, c, operation, data); }));
    // The operation is unused because writeUser decides by lookup; the same holds for the
    // customers, suppliers and areas below.
    operations.setApplier(EntityType::user,
                          applier([&users](Connection& c, const QString& id) { users.deleteUser(c, id); },
                                  [&users](Connection& c, const Operation&, const Json& data,
                                           const ActingUserContext&) { writeUser(users, c, data); }));
    operations.setApplier(
        EntityType::customer,
        applier([&customers](Connection& c, const QString& id) { customers.deleteCustomer(c, id); },
                [&customers](Connection& c, const Operation&, const Json& data, const ActingUserContext&) {
                    // The fill function and the DAO's create method are all that differs between
                    // the three entities sharing this path.
                    lookUpAndWrite(customers, c, data, customerOf, &CustomersDao::createCustomer);
                }));
    operations.setApplier(
        EntityType::supplier,
        applier([&suppliers](Connection& c, const QString& id) { suppliers.deleteSupplier(c, id); },
                [&suppliers](Connection& c, const Operation&, const Json& data, const ActingUserContext&) {
                    lookUpAndWrite(suppliers, c, data, supplierOf, &SuppliersDao::createSupplier);
                }));
    operations.setApplier(
        EntityType::area,
        applier([&areas](Connection& c, const QString& id) { areas.deleteArea(c, id); },
                [&areas](Connection& c, const Operation&, const Json& data, const ActingUserContext&) {
                    lookUpAndWrite(areas, c, data, areaOf, &AreasDao::createArea);
                }));
    // A setting has no separate id: the id of a delete is the setting's key.
    operations.setApplier(
        EntityType::appSetting,
        applier([&settings](Connection& c, const QString& key) { settings.remove(c, key); },
                [&settings](Connection& c, const Operation&, const Json& data, const ActingUserContext&) {
                    writeSetting(settings, c, data);
                }));
}

} // namespace brixo::crud
