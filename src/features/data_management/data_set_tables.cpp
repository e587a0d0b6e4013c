/*
 * Turns the stored records of each exportable data set into a DataSet of column titles and rows.
 * readDataSet looks the key up in the static list built by readers; the matching reader gets its
 * repository, awaits the records and hands them to one of the table functions further down. Those
 * do no reading themselves: they describe their columns and leave the work to tableOf, with the
 * small cell helpers fixing how a value is written. Localized titles and labels are looked up
 * while a table is being built, after the records have arrived, so they follow the language
 * current at that moment. The key list comes from the same reader list, so keys and readers cannot
 * drift apart.
 */
#include "features/data_management/data_set_tables.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/audit_log_repository.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/currency_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/exchange_rate_repository.h"
#include "data/repositories/expense_category_repository.h"
#include "data/repositories/expense_repository.h"
#include "data/repositories/fixed_expense_repository.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/merma_repository.h"
#include "data/repositories/payment_method_repository.h"
#include "data/repositories/product_category_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/purchase_repository.h"
#include "data/repositories/return_repository.h"
#include "data/repositories/sales_repository.h"
#include "data/repositories/stock_movement_repository.h"
#include "data/repositories/supplier_repository.h"
#include "data/repositories/users_repository.h"
#include "data/repositories/working_turn_repository.h"
#include "network/commands/sync_date.h"

#include <QHash>
#include <functional>
#include <stdexcept>

namespace brixo {
namespace {

// The cell forms every data set shares: stored texts as they are, yes/no as literal Spanish in every
// language, moments as local ISO-8601 text with milliseconds, and "" for whatever is absent.
ExportValue text(const QString& value) {
    return value;
}
// Takes fields that may be missing, so columns can pass either kind without checking. A missing
// text and a stored empty text both give "", and the file cannot tell them apart.
ExportValue text(const std::optional<QString>& value) {
    return value.value_or(QString());
}
ExportValue yesNo(bool value) {
    return value ? QStringLiteral("Sí") : QStringLiteral("No");
}
// The format is the one formatSyncDate produces for sync, so a change to that function also
// changes the date cells of the exports.
ExportValue moment(const QDateTime& value) {
    return formatSyncDate(value);
}
// An absent moment becomes an empty cell and formatSyncDate is not called for it.
ExportValue moment(const std::optional<QDateTime>& value) {
    return value ? formatSyncDate(*value) : QString();
}
ExportValue real(double value) {
    return value;
}
// The test is for presence, not for zero: a stored 0.0 stays the number 0, and only a missing
// value becomes "". Both branches are wrapped in ExportValue because a double and a QString have
// no common type for the conditional.
ExportValue real(const std::optional<double>& value) {
    return value ? ExportValue(*value) : ExportValue(QString());
}
ExportValue integer(qint64 value) {
    return value;
}
// Same rule as for reals: a stored 0 stays the integer 0 and only a missing value becomes an empty
// text, so a column can hold numbers and empty texts side by side.
ExportValue integer(const std::optional<qint64>& value) {
    return value ? ExportValue(*value) : ExportValue(QString());
}

// One column of a table over records of type T. The title and the function that fills the cell sit
// together, so adding, removing or moving an entry shifts both and a value cannot end up under
// another column's title.
template <class T> struct Column {
    QString header;
    std::function<ExportValue(const T&)> cell;
};

// Builds the whole table from the column list: titles first, then one row per record, with the
// cells in column order, so cell i of a row belongs to headers[i]. With 3 columns and 2 records
// the result has 3 titles and 2 rows of 3 cells; with no records it still has the 3 titles and an
// empty row list.
template <class T> DataSet tableOf(const std::vector<Column<T>>& columns, const std::vector<T>& records) {
    DataSet data;
    for (const auto& column : columns)
        data.headers.append(column.header);
    data.rows.reserve(records.size());
    for (const T& record : records) {
        ExportRow row;
        row.reserve(columns.size());
        // Calls the cell functions in the same order in which the titles were appended above. This
        // is what keeps rows and titles aligned, so both loops must walk the same list.
        for (const auto& column : columns)
            row.push_back(column.cell(record));
        // The finished row is moved rather than copied; it is declared anew for each record, so
        // nothing carries over from one to the next.
        data.rows.push_back(std::move(row));
    }
    return data;
}

// The texts for the localized titles, asked for anew on each call instead of being kept, so that a
// table built after a language change gets the new titles. Titles written as literals stay Spanish
// in every language. Not to be confused with text, which makes a cell.
const AppLocalizations& texts() {
    return currentL10n();
}

// Expense and product categories share one row rule.
template <class Category> DataSet categoriesDataSet(const std::vector<Category>& categories) {
    // Works for a category type that has id, name, iconCode, colorValue and createdAt; one lacking
    // any of these does not compile. Icon and color go out as their stored integers, not as names
    // or hex text.
    return tableOf<Category>(
        {{QStringLiteral("ID"), [](const Category& c) { return text(c.id); }},
         {QStringLiteral("Nombre"), [](const Category& c) { return text(c.name); }},
         {texts().sCodigoDeIcono(), [](const Category& c) { return integer(c.iconCode); }},
         {QStringLiteral("Color"), [](const Category& c) { return integer(c.colorValue); }},
         {texts().sFechaCreacion(), [](const Category& c) { return moment(c.createdAt); }}},
        categories);
}

using Reader = std::function<QCoro::Task<DataSet>(RepositoryProviders&)>;

// A data set read by one repository call and mapped row by row.
template <auto Repository, auto Read, auto Table> Reader readBy() {
    // The repository getter, its read method and the table function are template arguments, so the
    // lambda captures nothing and the coroutine does not depend on the lambda object staying
    // alive. The providers come by reference, though, and must outlive the call that uses them.
    return [](RepositoryProviders& repositories) -> QCoro::Task<DataSet> {
        // The getter runs at each read, not when the reader list is built, so each export uses the
        // repository the providers give at that time. Holding the result in a local keeps it in
        // the coroutine's frame while the read is suspended.
        const auto repository = (repositories.*Repository)();
        // The table is built only after the read has finished. If the read throws, Table is not
        // called and the exception reaches whoever awaits this task.
        co_return Table(co_await ((*repository).*Read)());
    };
}

// Products need a reader of their own because their table joins two reads: the records hold a
// category id, while the file shows the category's name.
QCoro::Task<DataSet> readProducts(RepositoryProviders& repositories) {
    const auto products = repositories.productRepository();
    const auto categories = repositories.productCategoryRepository();
    // Both reads are requested before either is awaited. QCoro tasks start when called, so the two
    // can overlap instead of running one after the other.
    auto productsRead = products->getAll();
    auto categoriesRead = categories->getAll();
    // The rows are kept in a local because the second await may suspend, and productsDataSet takes
    // them by reference afterwards. A failure of either read fails the whole data set; there is no
    // table with the category names left out.
    const std::vector<Product> productRows = co_await std::move(productsRead);
    co_return productsDataSet(productRows, co_await std::move(categoriesRead));
}

// The single list of data sets. Its order is the order of dataSetKeys, so moving an entry moves
// the data set for everything that goes by position. A new data set needs an entry here, with a
// unique key, and a table function declared in the header.
const std::vector<std::pair<QString, Reader>>& readers() {
    using P = RepositoryProviders;
    // Built once, on first use, and kept until the program ends, which lets readDataSet hold
    // references into it across an await. It stores only keys and functions, no localized text, so
    // it does not freeze the language of its first use.
    static const std::vector<std::pair<QString, Reader>> table{
        {QStringLiteral("products"), readProducts},
        {QStringLiteral("ingredients"),
         readBy<&P::ingredientRepository, &IngredientRepository::getAll, ingredientsDataSet>()},
        {QStringLiteral("stock_movements"),
         readBy<&P::stockMovementRepository, &StockMovementRepository::getAll, stockMovementsDataSet>()},
        {QStringLiteral("mermas"), readBy<&P::mermaRepository, &MermaRepository::getAll, mermasDataSet>()},
        {QStringLiteral("returns"),
         readBy<&P::returnRepository, &ReturnRepository::getAll, returnsDataSet>()},
        {QStringLiteral("purchases"),
         readBy<&P::purchaseRepository, &PurchaseRepository::getAll, purchasesDataSet>()},
        {QStringLiteral("transactions"),
         readBy<&P::salesRepository, &SalesRepository::getTransactions, transactionsDataSet>()},
        {QStringLiteral("working_turns"),
         readBy<&P::workingTurnRepository, &WorkingTurnRepository::getAll, workingTurnsDataSet>()},
        {QStringLiteral("audit_logs"),
         readBy<&P::auditLogRepository, &AuditLogRepository::getAll, auditLogsDataSet>()},
        {QStringLiteral("comandas"),
         readBy<&P::comandasRepository, &ComandasRepository::getAll, comandasDataSet>()},
        {QStringLiteral("users"), readBy<&P::usersRepository, &UsersRepository::getAll, usersDataSet>()},
        {QStringLiteral("customers"),
         readBy<&P::customerRepository, &CustomerRepository::getAll, customersDataSet>()},
        {QStringLiteral("suppliers"),
         readBy<&P::supplierRepository, &SupplierRepository::getAll, suppliersDataSet>()},
        {QStringLiteral("areas"), readBy<&P::areasRepository, &AreasRepository::getAll, areasDataSet>()},
        {QStringLiteral("expenses"),
         readBy<&P::expenseRepository, &ExpenseRepository::getAll, expensesDataSet>()},
        {QStringLiteral("fixed_expenses"),
         readBy<&P::fixedExpenseRepository, &FixedExpenseRepository::getAll, fixedExpensesDataSet>()},
        {QStringLiteral("expense_categories"),
         readBy<&P::expenseCategoryRepository, &ExpenseCategoryRepository::getAll,
                expenseCategoriesDataSet>()},
        {QStringLiteral("product_categories"),
         readBy<&P::productCategoryRepository, &ProductCategoryRepository::getAll,
                productCategoriesDataSet>()},
        {QStringLiteral("payment_methods"),
         readBy<&P::paymentMethodRepository, &PaymentMethodRepository::getAll, paymentMethodsDataSet>()},
        {QStringLiteral("currencies"),
         readBy<&P::currencyRepository, &CurrencyRepository::getAll, currenciesDataSet>()},
        {QStringLiteral("exchange_rates"),
         readBy<&P::exchangeRateRepository, &ExchangeRateRepository::getAll, exchangeRatesDataSet>()},
    };
    return table;
}

} // namespace

// The keys are taken from the reader list, in its order, so each key given out here is one that
// readDataSet accepts.
const std::vector<QString>& dataSetKeys() {
    // Filled once and then returned by reference; callers may keep the reference, and a key's
    // index does not change while the program runs.
    static const std::vector<QString> keys = [] {
        std::vector<QString> made;
        for (const auto& [key, reader] : readers())
            made.push_back(key);
        return made;
    }();
    return keys;
}

// The key is taken by value so that the coroutine owns its copy after the caller's string is gone.
// The repositories are only referenced and must stay alive until the task finishes.
QCoro::Task<DataSet> readDataSet(QString key, RepositoryProviders& repositories) {
    for (const auto& [known, reader] : readers()) {
        // Exact, case-sensitive comparison: "products" finds its reader, "Products" does not. The
        // scan stops at the first match, so a second entry with the same key would not be reached.
        if (known == key)
            co_return co_await reader(repositories);
    }
    // Reached only when no entry matched. As this is a coroutine, the exception is stored in the
    // task and shows up when the task is awaited, not at the call itself.
    throw std::invalid_argument("no data set " + key.toStdString());
}

// Joins each product with its category's name. The categories are only looked up: one without
// products adds no row, and a product whose category is unknown still keeps its row.
DataSet productsDataSet(const std::vector<Product>& products,
                        const std::vector<ProductCategory>& categories) {
    // Indexed by id once, so that each product costs one hash lookup instead of a walk through all
    // categories. Should an id occur twice, the later name replaces the earlier one.
    QHash<QString, QString> categoryNames;
    for (const auto& category : categories)
        categoryNames.insert(category.id, category.name);
    // The map is captured by value, so the column function owns what it needs; QHash is implicitly
    // shared, so the copy does not duplicate the entries.
    const auto categoryName = [categoryNames](const Product& p) {
        // With a category "c1" named "Bebidas", a product holding "c1" gets "Bebidas". One holding
        // an id that is not in the map gets "", because value returns an empty QString for a
        // missing key, and one without a category id gets "" too. The optional is tested before it
        // is dereferenced.
        return text(p.categoryId ? categoryNames.value(*p.categoryId) : QString());
    };
    // Stock and minimum stock are whole numbers here, whereas the ingredients table writes the
    // same two columns as reals.
    return tableOf<Product>(
        {{QStringLiteral("ID"), [](const Product& p) { return text(p.id); }},
         {QStringLiteral("Nombre"), [](const Product& p) { return text(p.name); }},
         {texts().productCodeLabel(), [](const Product& p) { return text(p.code); }},
         {QStringLiteral("Precio Compra"), [](const Product& p) { return real(p.unitaryPriceBuy); }},
         {QStringLiteral("Precio Venta"), [](const Product& p) { return real(p.unitaryPriceSell); }},
         {QStringLiteral("Stock"), [](const Product& p) { return integer(p.stock); }},
         {texts().sStockMin(), [](const Product& p) { return integer(p.stockMin); }},
         {QStringLiteral("Activo"), [](const Product& p) { return yesNo(p.active); }},
         {texts().sCategoria(), categoryName},
         {texts().productDescriptionLabel(), [](const Product& p) { return text(p.description); }}},
        products);
}

// Stock and minimum are written as reals, so fractions of a unit are kept: 2.5 stays 2.5. The unit
// has its own column as a label, which leaves the quantities usable as numbers.
DataSet ingredientsDataSet(const std::vector<Ingredient>& ingredients) {
    using I = Ingredient;
    return tableOf<I>({{QStringLiteral("ID"), [](const I& i) { return text(i.id); }},
                       {QStringLiteral("Nombre"), [](const I& i) { return text(i.name); }},
                       {texts().productCodeLabel(), [](const I& i) { return text(i.code); }},
                       {QStringLiteral("Precio Compra"), [](const I& i) { return real(i.unitaryPriceBuy); }},
                       {QStringLiteral("Stock"), [](const I& i) { return real(i.stock); }},
                       {texts().sStockMin(), [](const I& i) { return real(i.stockMin); }},
                       {QStringLiteral("Unidad"), [](const I& i) { return text(label(i.unit)); }},
                       {texts().productDescriptionLabel(), [](const I& i) { return text(i.description); }}},
                      ingredients);
}

// The entity and movement types are enum values shown through their labels, while the reason is
// stored text and goes out unchanged. The entity is given by id only; its name is not looked up.
DataSet stockMovementsDataSet(const std::vector<StockMovement>& movements) {
    using M = StockMovement;
    return tableOf<M>({{QStringLiteral("ID"), [](const M& m) { return text(m.id); }},
                       {texts().sTipoDeEntidad(), [](const M& m) { return text(label(m.entityType)); }},
                       {QStringLiteral("ID Entidad"), [](const M& m) { return text(m.entityId); }},
                       {texts().sTipoDeMovimiento(), [](const M& m) { return text(label(m.movementType)); }},
                       {QStringLiteral("Cantidad"), [](const M& m) { return real(m.quantity); }},
                       {texts().sRazon(), [](const M& m) { return text(m.reason); }},
                       {QStringLiteral("ID Usuario"), [](const M& m) { return text(m.userId); }},
                       {QStringLiteral("ID Turno"), [](const M& m) { return text(m.workingTurnId); }},
                       {QStringLiteral("Fecha"), [](const M& m) { return moment(m.createdAt); }}},
                      movements);
}

// The reason is an enum label here, unlike in the stock movements table, where the column with the
// same title holds free text. Any free text of the record goes in the description column.
DataSet mermasDataSet(const std::vector<Merma>& mermas) {
    using M = Merma;
    return tableOf<M>({{QStringLiteral("ID"), [](const M& m) { return text(m.id); }},
                       {texts().sTipoDeEntidad(), [](const M& m) { return text(label(m.entityType)); }},
                       {QStringLiteral("ID Entidad"), [](const M& m) { return text(m.entityId); }},
                       {texts().sRazon(), [](const M& m) { return text(label(m.reason)); }},
                       {QStringLiteral("Cantidad"), [](const M& m) { return real(m.quantity); }},
                       {texts().productDescriptionLabel(), [](const M& m) { return text(m.description); }},
                       {QStringLiteral("ID Usuario"), [](const M& m) { return text(m.userId); }},
                       {QStringLiteral("ID Turno"), [](const M& m) { return text(m.workingTurnId); }},
                       {QStringLiteral("Fecha"), [](const M& m) { return moment(m.createdAt); }}},
                      mermas);
}

// One row per return, with the sale's id rather than its details; the transactions table writes
// that id in its first column, so the two files can be matched on it.
DataSet returnsDataSet(const std::vector<SaleReturn>& returns) {
    using R = SaleReturn;
    return tableOf<R>({{QStringLiteral("ID"), [](const R& r) { return text(r.id); }},
                       {QStringLiteral("ID Venta"), [](const R& r) { return text(r.saleId); }},
                       {texts().sRazon(), [](const R& r) { return text(label(r.reason)); }},
                       {QStringLiteral("Total"), [](const R& r) { return real(r.total); }},
                       {QStringLiteral("Notas"), [](const R& r) { return text(r.notes); }},
                       {QStringLiteral("ID Usuario"), [](const R& r) { return text(r.userId); }},
                       {QStringLiteral("Fecha"), [](const R& r) { return moment(r.createdAt); }}},
                      returns);
}

// One row per purchase with its total, not one per item bought. Supplier, user and turn appear as
// ids, so their names have to be found through the other data sets.
DataSet purchasesDataSet(const std::vector<Purchase>& purchases) {
    using P = Purchase;
    return tableOf<P>({{QStringLiteral("ID"), [](const P& p) { return text(p.id); }},
                       {QStringLiteral("ID Proveedor"), [](const P& p) { return text(p.supplierId); }},
                       {QStringLiteral("Total"), [](const P& p) { return real(p.total); }},
                       {QStringLiteral("Notas"), [](const P& p) { return text(p.notes); }},
                       {QStringLiteral("ID Usuario"), [](const P& p) { return text(p.userId); }},
                       {QStringLiteral("ID Turno"), [](const P& p) { return text(p.workingTurnId); }},
                       {QStringLiteral("Fecha"), [](const P& p) { return moment(p.createdAt); }}},
                      purchases);
}

// Each record bundles a sale with its user and currency, and most cells come from the sale. The
// payment method is written as stored, without passing through a label.
DataSet transactionsDataSet(const std::vector<TransactionItem>& transactions) {
    using T = TransactionItem;
    // User and currency may be missing, so each is tested before its name or code is read; without
    // the test a sale lacking one would dereference nothing. Such a sale keeps its row, with an
    // empty cell in that column.
    return tableOf<T>(
        {{QStringLiteral("ID"), [](const T& t) { return text(t.sale.id); }},
         {QStringLiteral("Fecha"), [](const T& t) { return moment(t.sale.createdAt); }},
         {QStringLiteral("Total"), [](const T& t) { return real(t.sale.total); }},
         {texts().sMetodoDePago(), [](const T& t) { return text(t.sale.paymentMethod); }},
         {QStringLiteral("Recibido"), [](const T& t) { return real(t.sale.amountPaid); }},
         {QStringLiteral("Cambio"), [](const T& t) { return real(t.sale.change); }},
         {QStringLiteral("Usuario"), [](const T& t) { return text(t.user ? t.user->name : QString()); }},
         {QStringLiteral("Moneda"),
          [](const T& t) { return text(t.currency ? t.currency->code : QString()); }}},
        transactions);
}

// Initial cash, accumulated sales and declared cash go out as separate stored figures; no
// difference between them is computed here. A closing value that a turn does not have gives an
// empty cell, not 0.
DataSet workingTurnsDataSet(const std::vector<WorkingTurn>& turns) {
    using W = WorkingTurn;
    return tableOf<W>(
        {{QStringLiteral("ID"), [](const W& w) { return text(w.id); }},
         {QStringLiteral("ID Usuario Apertura"), [](const W& w) { return text(w.openedByUserId); }},
         {QStringLiteral("ID Usuario Cierre"), [](const W& w) { return text(w.closedByUserId); }},
         {QStringLiteral("Inicio"), [](const W& w) { return moment(w.startTime); }},
         {QStringLiteral("Fin"), [](const W& w) { return moment(w.endTime); }},
         {QStringLiteral("Caja Inicial"), [](const W& w) { return real(w.initialCash); }},
         {QStringLiteral("Ventas Acumuladas"), [](const W& w) { return real(w.accumulatedSales); }},
         {QStringLiteral("Caja Declarada"), [](const W& w) { return real(w.declaredCash); }},
         {QStringLiteral("Notas"), [](const W& w) { return text(w.notes); }}},
        turns);
}

// The entity type is stored text and is written as it is, unlike in the stock movements and mermas
// tables, where it is an enum shown by its label.
DataSet auditLogsDataSet(const std::vector<AuditLog>& entries) {
    using A = AuditLog;
    // User name and role come from the entry itself, so no user has to be read to fill them. The
    // role is optional and is dereferenced only when present; otherwise its cell is empty.
    return tableOf<A>({{QStringLiteral("ID"), [](const A& a) { return text(a.id); }},
                       {texts().sAccion(), [](const A& a) { return text(label(a.action)); }},
                       {texts().sTipoDeEntidad(), [](const A& a) { return text(a.entityType); }},
                       {QStringLiteral("ID Entidad"), [](const A& a) { return text(a.entityId); }},
                       {QStringLiteral("Detalles"), [](const A& a) { return text(a.details); }},
                       {QStringLiteral("ID Usuario"), [](const A& a) { return text(a.userId); }},
                       {QStringLiteral("Nombre Usuario"), [](const A& a) { return text(a.userName); }},
                       {QStringLiteral("Rol Usuario"),
                        [](const A& a) { return text(a.userRole ? label(*a.userRole) : QString()); }},
                       {QStringLiteral("Fecha"), [](const A& a) { return moment(a.createdAt); }}},
                      entries);
}

// Two columns speak of a turn and must not be swapped: "ID Turno" is the id of the working turn,
// while the number column holds the comanda's own turnNumber as an integer.
DataSet comandasDataSet(const std::vector<Comanda>& comandas) {
    using C = Comanda;
    return tableOf<C>({{QStringLiteral("ID"), [](const C& c) { return text(c.id); }},
                       {texts().sIdArea(), [](const C& c) { return text(c.areaId); }},
                       {QStringLiteral("ID Pre-Venta"), [](const C& c) { return text(c.preSaleId); }},
                       {QStringLiteral("ID Venta"), [](const C& c) { return text(c.saleId); }},
                       {QStringLiteral("ID Turno"), [](const C& c) { return text(c.workingTurnId); }},
                       {QStringLiteral("Estado"), [](const C& c) { return text(label(c.status)); }},
                       {texts().sNumeroDeTurno(), [](const C& c) { return integer(c.turnNumber); }},
                       {QStringLiteral("Prioridad"), [](const C& c) { return integer(c.priority); }},
                       {texts().sRazonDeCancelacion(), [](const C& c) { return text(c.cancellationReason); }},
                       {QStringLiteral("Fecha"), [](const C& c) { return moment(c.createdAt); }}},
                      comandas);
}

// Only the columns listed here leave the program: a field added to User stays out of the export
// until it gets an entry in this list.
DataSet usersDataSet(const std::vector<User>& users) {
    using U = User;
    return tableOf<U>({{QStringLiteral("ID"), [](const U& u) { return text(u.id); }},
                       {QStringLiteral("Nombre"), [](const U& u) { return text(u.name); }},
                       {QStringLiteral("Rol"), [](const U& u) { return text(label(u.role)); }},
                       {QStringLiteral("Avatar"), [](const U& u) { return text(u.avatarPath); }},
                       {texts().sFechaCreacion(), [](const U& u) { return moment(u.createdAt); }}},
                      users);
}

// The discount takes two columns, its type as stored text and its value as a bare number, so the
// value has to be read together with the type beside it. A customer with no value gets an empty
// cell, whereas a stored 0 is written as 0.
DataSet customersDataSet(const std::vector<Customer>& customers) {
    using C = Customer;
    return tableOf<C>(
        {{QStringLiteral("ID"), [](const C& c) { return text(c.id); }},
         {QStringLiteral("Nombre"), [](const C& c) { return text(c.name); }},
         {texts().sTelefono(), [](const C& c) { return text(c.phone); }},
         {QStringLiteral("Email"), [](const C& c) { return text(c.email); }},
         {texts().sDireccion(), [](const C& c) { return text(c.address); }},
         {QStringLiteral("Notas"), [](const C& c) { return text(c.notes); }},
         {QStringLiteral("Tipo Descuento"), [](const C& c) { return text(c.defaultDiscountType); }},
         {QStringLiteral("Valor Descuento"), [](const C& c) { return real(c.defaultDiscountValue); }},
         {texts().sFechaCreacion(), [](const C& c) { return moment(c.createdAt); }}},
        customers);
}

// The ids in the first column are the ones to match with "ID Proveedor" in the purchases table,
// which does not carry the supplier's name.
DataSet suppliersDataSet(const std::vector<Supplier>& suppliers) {
    using S = Supplier;
    return tableOf<S>({{QStringLiteral("ID"), [](const S& s) { return text(s.id); }},
                       {QStringLiteral("Nombre"), [](const S& s) { return text(s.name); }},
                       {QStringLiteral("Contacto"), [](const S& s) { return text(s.contact); }},
                       {texts().sTelefono(), [](const S& s) { return text(s.phone); }},
                       {QStringLiteral("Email"), [](const S& s) { return text(s.email); }},
                       {texts().sDireccion(), [](const S& s) { return text(s.address); }},
                       {QStringLiteral("Notas"), [](const S& s) { return text(s.notes); }},
                       {texts().sFechaCreacion(), [](const S& s) { return moment(s.createdAt); }}},
                      suppliers);
}

// Inactive areas are not filtered out: each record given becomes a row, and the "Activo" column
// tells them apart.
DataSet areasDataSet(const std::vector<Area>& areas) {
    using A = Area;
    return tableOf<A>({{QStringLiteral("ID"), [](const A& a) { return text(a.id); }},
                       {QStringLiteral("Nombre"), [](const A& a) { return text(a.name); }},
                       {texts().productDescriptionLabel(), [](const A& a) { return text(a.description); }},
                       {texts().sCodigoDeIcono(), [](const A& a) { return integer(a.iconCode); }},
                       {QStringLiteral("Color"), [](const A& a) { return integer(a.colorValue); }},
                       {QStringLiteral("Activo"), [](const A& a) { return yesNo(a.active); }},
                       {texts().sFechaCreacion(), [](const A& a) { return moment(a.createdAt); }}},
                      areas);
}

// The category is text held by the expense itself, so no second read or lookup is needed, in
// contrast to the products table.
DataSet expensesDataSet(const std::vector<Expense>& expenses) {
    using E = Expense;
    return tableOf<E>({{QStringLiteral("ID"), [](const E& e) { return text(e.id); }},
                       {texts().sCategoria(), [](const E& e) { return text(e.category); }},
                       {texts().productDescriptionLabel(), [](const E& e) { return text(e.description); }},
                       {QStringLiteral("Monto"), [](const E& e) { return real(e.amount); }},
                       {QStringLiteral("ID Usuario"), [](const E& e) { return text(e.userId); }},
                       {QStringLiteral("Fecha"), [](const E& e) { return moment(e.createdAt); }}},
                      expenses);
}

// The frequency label and the interval are separate columns and describe the repetition only
// together. A missing last generation or end date gives an empty cell rather than a made-up date.
DataSet fixedExpensesDataSet(const std::vector<FixedExpense>& expenses) {
    using F = FixedExpense;
    return tableOf<F>({{QStringLiteral("ID"), [](const F& f) { return text(f.id); }},
                       {texts().sCategoria(), [](const F& f) { return text(f.category); }},
                       {texts().productDescriptionLabel(), [](const F& f) { return text(f.description); }},
                       {QStringLiteral("Monto"), [](const F& f) { return real(f.amount); }},
                       {QStringLiteral("Frecuencia"), [](const F& f) { return text(label(f.frequency)); }},
                       {QStringLiteral("Intervalo"), [](const F& f) { return integer(f.frequencyInterval); }},
                       {QStringLiteral("ID Usuario"), [](const F& f) { return text(f.userId); }},
                       {texts().sUltimaGeneracion(), [](const F& f) { return moment(f.lastGeneratedDate); }},
                       {QStringLiteral("Fecha Fin"), [](const F& f) { return moment(f.endDate); }},
                       {QStringLiteral("Activo"), [](const F& f) { return yesNo(f.active); }},
                       {texts().sFechaCreacion(), [](const F& f) { return moment(f.createdAt); }}},
                      expenses);
}

// A plain function around the shared template: readBy needs one specific function as its argument,
// and the header can declare it without exposing the template.
DataSet expenseCategoriesDataSet(const std::vector<ExpenseCategory>& categories) {
    return categoriesDataSet(categories);
}

// Uses the same columns as the expense categories, so a change in categoriesDataSet alters both
// files.
DataSet productCategoriesDataSet(const std::vector<ProductCategory>& categories) {
    return categoriesDataSet(categories);
}

// The label column reads the record's own label member, the stored text, and not the label
// function that other tables use for enums. The sort order is just a column; the rows keep the
// order in which they were given.
DataSet paymentMethodsDataSet(const std::vector<PaymentMethodModel>& methods) {
    using M = PaymentMethodModel;
    return tableOf<M>(
        {{QStringLiteral("ID"), [](const M& m) { return text(m.id); }},
         {QStringLiteral("Etiqueta"), [](const M& m) { return text(m.label); }},
         {texts().sCodigoDeIcono(), [](const M& m) { return integer(m.iconCode); }},
         {QStringLiteral("Color"), [](const M& m) { return integer(m.colorValue); }},
         {QStringLiteral("Requiere Evidencia"), [](const M& m) { return yesNo(m.requiresEvidence); }},
         {QStringLiteral("Integrado"), [](const M& m) { return yesNo(m.isBuiltIn); }},
         {QStringLiteral("Activo"), [](const M& m) { return yesNo(m.active); }},
         {QStringLiteral("Orden"), [](const M& m) { return integer(m.sortOrder); }}},
        methods);
}

// The rate is written as a plain number and the base currency is marked by "Sí" in the last
// column; no amount is converted here.
DataSet currenciesDataSet(const std::vector<Currency>& currencies) {
    using C = Currency;
    return tableOf<C>({{QStringLiteral("ID"), [](const C& c) { return text(c.id); }},
                       {texts().productCodeLabel(), [](const C& c) { return text(c.code); }},
                       {QStringLiteral("Nombre"), [](const C& c) { return text(c.name); }},
                       {texts().sSimbolo2(), [](const C& c) { return text(c.symbol); }},
                       {texts().sTasaDeCambio2(), [](const C& c) { return real(c.exchangeRate); }},
                       {QStringLiteral("Base"), [](const C& c) { return yesNo(c.isBase); }}},
                      currencies);
}

// One row per stored rate, so a currency with three records gives three rows, told apart by date.
// The currency appears by id, which matches the first column of the currencies table.
DataSet exchangeRatesDataSet(const std::vector<ExchangeRate>& rates) {
    using R = ExchangeRate;
    return tableOf<R>({{QStringLiteral("ID"), [](const R& r) { return text(r.id); }},
                       {QStringLiteral("ID Moneda"), [](const R& r) { return text(r.currencyId); }},
                       {QStringLiteral("Tasa"), [](const R& r) { return real(r.rate); }},
                       {QStringLiteral("Fecha"), [](const R& r) { return moment(r.createdAt); }}},
                      rates);
}

} // namespace brixo
