/*
 * Turns customer records into what the customers screen shows: list roles, a map for the dialogs,
 * and detail rows. A shown row is mapped to its place in m_customers by sourceRow before the
 * record is read. customerAt hands that record out as a map, and detailRows rebuilds a record from
 * such a map before laying it out. The records come from the stream given in followRepositories,
 * and a deletion goes to the repository without changing m_customers here.
 */
#include "features/customers/customers_list_model.h"

#include "core/components/detail_rows.h"
#include "core/l10n/l10n.h"
#include "data/enums/discount_type.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/repository_writes.h"

namespace brixo {

namespace {

// Adds nothing without a stored type or for a value of 0 or below, so the dialog gets no empty
// discount line.
void addDiscountRow(QVariantList& rows, const Customer& customer) {
    if (!customer.defaultDiscountType || customer.defaultDiscountValue <= 0)
        return;
    QVariantMap row = detailRow(QStringLiteral("discount"), currentL10n().sDescuento());
    // The key tells the dialog how to show the figure: 12.5 as a percentage goes in as the
    // finished text "12.5%" under "value", while 500 of another type stays a number under
    // "amount".
    if (discountTypeFromString(customer.defaultDiscountType) == DiscountType::percentage)
        row.insert(QStringLiteral("value"), percentageText(customer.defaultDiscountValue));
    else
        row.insert(QStringLiteral("amount"), customer.defaultDiscountValue);
    rows.append(row);
}

} // namespace

// The keys must match those read in customerFromMap, or a field is lost on the way back. A missing
// update date becomes an invalid QVariant, not an empty date-time.
QVariantMap customerMap(const Customer& customer) {
    return {{QStringLiteral("id"), customer.id},
            {QStringLiteral("name"), customer.name},
            {QStringLiteral("phone"), customer.phone.value_or(QString())},
            {QStringLiteral("email"), customer.email.value_or(QString())},
            {QStringLiteral("address"), customer.address.value_or(QString())},
            {QStringLiteral("notes"), customer.notes.value_or(QString())},
            {QStringLiteral("discountType"), customer.defaultDiscountType.value_or(QString())},
            {QStringLiteral("discountValue"), customer.defaultDiscountValue},
            {QStringLiteral("createdAt"), customer.createdAt},
            {QStringLiteral("updatedAt"), customer.updatedAt ? QVariant(*customer.updatedAt) : QVariant()}};
}

// A key missing from the map raises no error: the id and name come out empty, the discount value 0
// and the creation date invalid.
Customer customerFromMap(const QVariantMap& map) {
    Customer customer{};
    customer.id = map.value(QStringLiteral("id")).toString();
    customer.name = map.value(QStringLiteral("name")).toString();
    customer.phone = presentText(map.value(QStringLiteral("phone")));
    customer.email = presentText(map.value(QStringLiteral("email")));
    customer.address = presentText(map.value(QStringLiteral("address")));
    customer.notes = presentText(map.value(QStringLiteral("notes")));
    customer.defaultDiscountType = presentText(map.value(QStringLiteral("discountType")));
    customer.defaultDiscountValue = map.value(QStringLiteral("discountValue")).toDouble();
    customer.createdAt = map.value(QStringLiteral("createdAt")).toDateTime();
    customer.updatedAt = presentDateTime(map.value(QStringLiteral("updatedAt")));
    return customer;
}

// Rounds to one decimal, so 2.75 reads "2.8%"; QString::number writes a point whatever the locale.
QString percentageText(double value) {
    return QString::number(value, 'f', 1) + QLatin1Char('%');
}

QVariantList customerDetailRows(const Customer& customer) {
    const AppLocalizations& texts = currentL10n();
    QVariantList rows;
    appendDetailRow(rows, QStringLiteral("phone"), texts.sTelefono(), customer.phone);
    appendDetailRow(rows, QStringLiteral("email"), texts.sEmail(), customer.email);
    appendDetailRow(rows, QStringLiteral("location_on"), texts.sDireccion(), customer.address);
    appendDetailRow(rows, QStringLiteral("notes"), texts.sNotas(), customer.notes);
    addDiscountRow(rows, customer);
    // Converted to local time before the day is taken: a customer created at 01:00 UTC shows the
    // previous day in a zone three hours behind.
    appendDetailRow(rows, QStringLiteral("calendar_today"), texts.sClienteDesde(),
                    customer.createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    return rows;
}

CustomersListModel::CustomersListModel(QObject* parent)
    : NameSearchListModel(parent) {}

QVariant CustomersListModel::data(const QModelIndex& index, int role) const {
    // An invalid index and a row without a source both end as -1 or another negative number, which
    // must not reach the size_t cast below.
    const int row = index.isValid() ? sourceRow(index.row()) : -1;
    if (row < 0)
        return {};
    const Customer& customer = m_customers[size_t(row)];
    switch (role) {
    case IdRole:
        return customer.id;
    case NameRole:
    case Qt::DisplayRole:
        return customer.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> CustomersListModel::roleNames() const {
    return {{IdRole, "rowId"}, {NameRole, "name"}};
}

QVariantMap CustomersListModel::customerAt(int row) const {
    const int source = sourceRow(row);
    return source < 0 ? QVariantMap() : customerMap(m_customers[size_t(source)]);
}

QVariantList CustomersListModel::detailRows(const QVariantMap& customer) {
    return customerDetailRows(customerFromMap(customer));
}

void CustomersListModel::deleteCustomer(const QString& id) {
    if (!repositories())
        return;
    QPointer<RepositoryProviders> providers(repositories());
    // The repository is looked up when this function is called, not when it is built.
    std::function<std::shared_ptr<WriteRepository<Customer>>()> repository = [providers] {
        return providers->customerRepository();
    };
    spawnDeletion(deleteRecordFrom<Customer>(std::move(repository), id), writeFailureText);
}

void CustomersListModel::followRepositories(RepositoryProviders* repositories) {
    // Names m_customers as the store and watchAll as its source; data and customerAt index that
    // same vector through sourceRow.
    followNamed(m_customers, repositories,
                [](RepositoryProviders& providers) { return providers.customerRepository()->watchAll(); });
}

} // namespace brixo
