/*
 * Stores the catalogue's reference rows in the local database and passes each write on to the sync
 * interceptor. A write turns the entity into a companion, wraps the DAO calls in small lambdas and
 * gives them to LocalWriter together with the report. One-off reads pass a lambda to the writer's
 * read, and watched lists pass a DAO stream through its stream. The repositories keep no rows of
 * their own. They look alike, but differ in which timestamps they fill, in the last argument of
 * create and in the DAO call behind an update.
 */
#include "data/repositories/local_catalogue_repositories.h"

namespace brixo {
namespace {

// Shared by create and update, so a new field on Currency must be copied here or neither path will
// pass it to the DAO.
CurrenciesCompanion currencyCompanion(const Currency& row) {
    return {.id = row.id,
            .code = row.code,
            .name = row.name,
            .exchangeRate = row.exchangeRate,
            .symbol = row.symbol,
            .isBase = row.isBase};
}

// Leaves createdAt and updatedAt at the companion's defaults, because create and update each fill
// a different one after calling this.
CustomersCompanion customerCompanion(const Customer& row) {
    return {.id = row.id,
            .name = row.name,
            .phone = row.phone,
            .email = row.email,
            .address = row.address,
            .notes = row.notes,
            .defaultDiscountType = row.defaultDiscountType,
            .defaultDiscountValue = row.defaultDiscountValue};
}

// Copies the entity's values as they are, id included. No timestamp is set here or in the supplier
// methods, unlike customers and taxes.
SuppliersCompanion supplierCompanion(const Supplier& row) {
    return {.id = row.id,
            .name = row.name,
            .contact = row.contact,
            .phone = row.phone,
            .email = row.email,
            .address = row.address,
            .notes = row.notes};
}

// updatedAt is not taken from the row but from this PC's clock, at the moment the companion is
// built. Create and update both come through here, so both stamp it: a tax that arrives with
// updatedAt 09:00 and is saved at 10:00 goes to the DAO with 10:00.
TaxesCompanion taxCompanion(const Tax& row) {
    return {.id = row.id,
            .name = row.name,
            .rate = row.rate,
            .isActive = row.isActive,
            .startDate = row.startDate,
            .endDate = row.endDate,
            .note = row.note,
            .iconCode = row.iconCode,
            .colorValue = row.colorValue,
            .updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime())};
}

// The id is copied even for a new category, so what the caller put there reaches the DAO on create
// as well as on update.
ProductCategoriesCompanion categoryCompanion(const ProductCategory& row) {
    return {.id = row.id, .name = row.name, .iconCode = row.iconCode, .colorValue = row.colorValue};
}

} // namespace

// --- Currencies ---

LocalCurrencyRepository::LocalCurrencyRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

// Not a coroutine: it hands back the writer's task and returns at once, so its own locals may be
// gone before the query runs.
QCoro::Task<std::vector<Currency>> LocalCurrencyRepository::getAll() {
    const CurrenciesDao& dao = m_writer.database().currenciesDao();
    // Capturing dao by reference is sound although the local name ends with this call, since it is
    // itself a reference and the capture refers to the DAO object held by the database.
    return m_writer.read([&dao](Connection& c) { return dao.getAllCurrencies(c); });
}

// The DAO builds the query stream and the writer wraps it, so nothing is awaited here and the
// caller gets a stream rather than one result.
WatchStream<std::vector<Currency>> LocalCurrencyRepository::watchAll() {
    return m_writer.stream(m_writer.database().currenciesDao().watchAllCurrencies());
}

// A coroutine, unlike the reads above. The entity is a by-value parameter and so lives in the
// coroutine's frame, along with the companion, until the awaited write is done. That is what lets
// the lambdas capture by reference.
QCoro::Task<CommandResult> LocalCurrencyRepository::create(Currency entity) {
    const CurrenciesDao& dao = m_writer.database().currenciesDao();
    const CurrenciesCompanion companion = currencyCompanion(entity);
    auto insert = [&](Connection& c) { return dao.createCurrency(c, companion); };
    // Takes the id as a parameter instead of using entity.id, so the row is looked up by the id
    // the writer supplies.
    auto read = [&](Connection& c, const QString& id) { return dao.getCurrencyById(c, id); };
    // Reaches the interceptor through this, so the repository has to outlive a running create.
    auto report = [this](const Currency& row) { return m_writer.interceptor().syncCurrency(row); };
    // The last argument is not the same for every repository: true for currencies, taxes and
    // categories, false for customers and suppliers. Keep it in mind when copying a create from
    // one class to another.
    co_return co_await m_writer.create(insert, read, report, true);
}

// Same parts as create, but the write lambda returns nothing, so the id for reading the row back
// is handed to the writer separately.
QCoro::Task<CommandResult> LocalCurrencyRepository::update(Currency entity) {
    const CurrenciesDao& dao = m_writer.database().currenciesDao();
    const CurrenciesCompanion companion = currencyCompanion(entity);
    auto write = [&](Connection& c) { dao.updateCurrency(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getCurrencyById(c, id); };
    // The second argument marks the difference from create, which leaves it at its default.
    // Dropping it would make an update reach the interceptor in the same way as a new row.
    auto report = [this](const Currency& row) { return m_writer.interceptor().syncCurrency(row, true); };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

// No row is left to read back after a delete, so there is no read lambda and the report is made
// from the id alone.
QCoro::Task<CommandResult> LocalCurrencyRepository::deleteById(QString id) {
    const CurrenciesDao& dao = m_writer.database().currenciesDao();
    auto remove = [&](Connection& c) { dao.deleteCurrency(c, id); };
    // The report is an argument, so it is built before remove is entered and thus before the row
    // is deleted.
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncCurrencyDelete(id));
}

// --- Customers ---

LocalCustomerRepository::LocalCustomerRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<Customer>> LocalCustomerRepository::getAll() {
    const CustomersDao& dao = m_writer.database().customersDao();
    return m_writer.read([&dao](Connection& c) { return dao.getAllCustomers(c); });
}

// The id is copied into the lambda because this function returns before the task is finished; a
// reference to the parameter would dangle. An empty optional is the result type's way to say there
// is no such customer.
QCoro::Task<std::optional<Customer>> LocalCustomerRepository::getCustomerById(QString id) {
    const CustomersDao& dao = m_writer.database().customersDao();
    return m_writer.read([&dao, id](Connection& c) { return dao.getCustomerById(c, id); });
}

WatchStream<std::vector<Customer>> LocalCustomerRepository::watchAll() {
    return m_writer.stream(m_writer.database().customersDao().watchAllCustomers());
}

// Takes createdAt from the entity as the caller set it. An updatedAt on the entity is not passed
// to the DAO on this path.
QCoro::Task<CommandResult> LocalCustomerRepository::create(Customer entity) {
    const CustomersDao& dao = m_writer.database().customersDao();
    // Not const, unlike the companions of the other repositories, because the timestamp is added
    // after the shared copy.
    CustomersCompanion companion = customerCompanion(entity);
    companion.createdAt = entity.createdAt;
    auto insert = [&](Connection& c) { return dao.createCustomer(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getCustomerById(c, id); };
    auto report = [this](const Customer& row) { return m_writer.interceptor().syncCustomer(row); };
    co_return co_await m_writer.create(insert, read, report, false);
}

// The reverse of create: updatedAt is passed and createdAt stays at the companion's default. The
// time is the caller's and not the clock's, so a caller that leaves the old value in place sends
// the old value to the DAO.
QCoro::Task<CommandResult> LocalCustomerRepository::update(Customer entity) {
    const CustomersDao& dao = m_writer.database().customersDao();
    CustomersCompanion companion = customerCompanion(entity);
    companion.updatedAt = entity.updatedAt;
    auto write = [&](Connection& c) { dao.updateCustomer(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getCustomerById(c, id); };
    auto report = [this](const Customer& row) { return m_writer.interceptor().syncCustomer(row, true); };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

// The lambda may refer to id because the coroutine's frame keeps the parameter until the awaited
// remove is done.
QCoro::Task<CommandResult> LocalCustomerRepository::deleteById(QString id) {
    const CustomersDao& dao = m_writer.database().customersDao();
    auto remove = [&](Connection& c) { dao.deleteCustomer(c, id); };
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncCustomerDelete(id));
}

// --- Suppliers ---

LocalSupplierRepository::LocalSupplierRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<Supplier>> LocalSupplierRepository::getAll() {
    const SuppliersDao& dao = m_writer.database().suppliersDao();
    return m_writer.read([&dao](Connection& c) { return dao.getAllSuppliers(c); });
}

WatchStream<std::vector<Supplier>> LocalSupplierRepository::watchAll() {
    return m_writer.stream(m_writer.database().suppliersDao().watchAllSuppliers());
}

// The companion is complete after the helper, so it can be const; there is no timestamp step as
// there is for customers.
QCoro::Task<CommandResult> LocalSupplierRepository::create(Supplier entity) {
    const SuppliersDao& dao = m_writer.database().suppliersDao();
    const SuppliersCompanion companion = supplierCompanion(entity);
    auto insert = [&](Connection& c) { return dao.createSupplier(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getSupplierById(c, id); };
    auto report = [this](const Supplier& row) { return m_writer.interceptor().syncSupplier(row); };
    co_return co_await m_writer.create(insert, read, report, false);
}

// entity.id serves twice: inside the companion for the write and as the key for reading the row
// back for the report.
QCoro::Task<CommandResult> LocalSupplierRepository::update(Supplier entity) {
    const SuppliersDao& dao = m_writer.database().suppliersDao();
    const SuppliersCompanion companion = supplierCompanion(entity);
    auto write = [&](Connection& c) { dao.updateSupplier(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getSupplierById(c, id); };
    auto report = [this](const Supplier& row) { return m_writer.interceptor().syncSupplier(row, true); };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

QCoro::Task<CommandResult> LocalSupplierRepository::deleteById(QString id) {
    const SuppliersDao& dao = m_writer.database().suppliersDao();
    auto remove = [&](Connection& c) { dao.deleteSupplier(c, id); };
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncSupplierDelete(id));
}

// --- Taxes ---

LocalTaxRepository::LocalTaxRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

WatchStream<std::vector<Tax>> LocalTaxRepository::watchAll() {
    return m_writer.stream(m_writer.database().taxesDao().watchAllTaxes());
}

// Which taxes count as active is decided in the DAO's query; neither isActive nor the start and
// end dates are checked here.
WatchStream<std::vector<Tax>> LocalTaxRepository::watchActiveTaxes() {
    return m_writer.stream(m_writer.database().taxesDao().watchActiveTaxes());
}

// The time in updatedAt is fixed when the companion is built, before the insert is handed to the
// writer. The report carries the row read back, not the entity passed in.
QCoro::Task<CommandResult> LocalTaxRepository::create(Tax entity) {
    const TaxesDao& dao = m_writer.database().taxesDao();
    const TaxesCompanion companion = taxCompanion(entity);
    auto insert = [&](Connection& c) { return dao.createTax(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getTaxById(c, id); };
    auto report = [this](const Tax& row) { return m_writer.interceptor().syncTax(row); };
    co_return co_await m_writer.create(insert, read, report, true);
}

// Whatever updatedAt the caller's entity holds is ignored, so callers need not refresh it as they
// must for customers.
QCoro::Task<CommandResult> LocalTaxRepository::update(Tax entity) {
    const TaxesDao& dao = m_writer.database().taxesDao();
    const TaxesCompanion companion = taxCompanion(entity);
    auto write = [&](Connection& c) { dao.updateTax(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getTaxById(c, id); };
    auto report = [this](const Tax& row) { return m_writer.interceptor().syncTax(row, true); };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

QCoro::Task<CommandResult> LocalTaxRepository::deleteById(QString id) {
    const TaxesDao& dao = m_writer.database().taxesDao();
    auto remove = [&](Connection& c) { dao.deleteTax(c, id); };
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncTaxDelete(id));
}

// --- Product categories ---

LocalProductCategoryRepository::LocalProductCategoryRepository(AppDatabase& database,
                                                               SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<ProductCategory>> LocalProductCategoryRepository::getAll() {
    const ProductCategoriesDao& dao = m_writer.database().productCategoriesDao();
    return m_writer.read([&dao](Connection& c) { return dao.getAllCategories(c); });
}

// Returns the writer's task directly, hence the copied id in the lambda.
QCoro::Task<std::optional<ProductCategory>> LocalProductCategoryRepository::getById(QString id) {
    const ProductCategoriesDao& dao = m_writer.database().productCategoriesDao();
    return m_writer.read([&dao, id](Connection& c) { return dao.getCategoryById(c, id); });
}

WatchStream<std::vector<ProductCategory>> LocalProductCategoryRepository::watchAll() {
    return m_writer.stream(m_writer.database().productCategoriesDao().watchAllCategories());
}

QCoro::Task<CommandResult> LocalProductCategoryRepository::create(ProductCategory entity) {
    const ProductCategoriesDao& dao = m_writer.database().productCategoriesDao();
    const ProductCategoriesCompanion companion = categoryCompanion(entity);
    auto insert = [&](Connection& c) { return dao.createCategory(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getCategoryById(c, id); };
    auto report = [this](const ProductCategory& row) {
        return m_writer.interceptor().syncProductCategory(row);
    };
    co_return co_await m_writer.create(insert, read, report, true);
}

// Follows the same path as the other updates except for the DAO call.
QCoro::Task<CommandResult> LocalProductCategoryRepository::update(ProductCategory entity) {
    const ProductCategoriesDao& dao = m_writer.database().productCategoriesDao();
    const ProductCategoriesCompanion companion = categoryCompanion(entity);
    // Categories are written with the DAO's upsert where the other repositories call an update, so
    // do not assume that the two behave alike when the id is not stored yet.
    auto write = [&](Connection& c) { dao.upsertCategory(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao.getCategoryById(c, id); };
    auto report = [this](const ProductCategory& row) {
        return m_writer.interceptor().syncProductCategory(row, true);
    };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

// Only the category's own DAO is called here; products that refer to the category are not handled
// by this method.
QCoro::Task<CommandResult> LocalProductCategoryRepository::deleteById(QString id) {
    const ProductCategoriesDao& dao = m_writer.database().productCategoriesDao();
    auto remove = [&](Connection& c) { dao.deleteCategory(c, id); };
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncProductCategoryDelete(id));
}

} // namespace brixo
