/*
 * Converts supplier records to and from the maps QML passes around, builds the rows of the details
 * dialog, and serves the searched list. Rows from a view go through the base's sourceRow before
 * they index m_suppliers, since a search can make the two differ. A dialog takes the map of
 * supplierAt and hands it back to detailRows, which rebuilds the record from it. A deletion leaves
 * m_suppliers alone; the list follows the repository's watchAll.
 */
#include "features/suppliers/suppliers_list_model.h"

#include "core/components/detail_rows.h"
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/repository_writes.h"
#include "data/repositories/supplier_repository.h"

namespace brixo {

// An absent text goes out as an empty string, an absent update date as an invalid QVariant.
// supplierFromMap reads the same keys, so a key changed here must change there too.
QVariantMap supplierMap(const Supplier& supplier) {
    return {{QStringLiteral("id"), supplier.id},
            {QStringLiteral("name"), supplier.name},
            {QStringLiteral("contact"), supplier.contact.value_or(QString())},
            {QStringLiteral("phone"), supplier.phone.value_or(QString())},
            {QStringLiteral("email"), supplier.email.value_or(QString())},
            {QStringLiteral("address"), supplier.address.value_or(QString())},
            {QStringLiteral("notes"), supplier.notes.value_or(QString())},
            {QStringLiteral("createdAt"), supplier.createdAt},
            {QStringLiteral("updatedAt"), supplier.updatedAt ? QVariant(*supplier.updatedAt) : QVariant()}};
}

Supplier supplierFromMap(const QVariantMap& map) {
    Supplier supplier{};
    // A missing key raises no error: QVariantMap::value gives an invalid QVariant, which turns
    // into an empty id or name here and an invalid creation date below.
    supplier.id = map.value(QStringLiteral("id")).toString();
    supplier.name = map.value(QStringLiteral("name")).toString();
    supplier.contact = presentText(map.value(QStringLiteral("contact")));
    supplier.phone = presentText(map.value(QStringLiteral("phone")));
    supplier.email = presentText(map.value(QStringLiteral("email")));
    supplier.address = presentText(map.value(QStringLiteral("address")));
    supplier.notes = presentText(map.value(QStringLiteral("notes")));
    supplier.createdAt = map.value(QStringLiteral("createdAt")).toDateTime();
    supplier.updatedAt = presentDateTime(map.value(QStringLiteral("updatedAt")));
    return supplier;
}

QVariantList supplierDetailRows(const Supplier& supplier) {
    const AppLocalizations& texts = currentL10n();
    QVariantList rows;
    appendDetailRow(rows, QStringLiteral("person"), texts.sContacto(), supplier.contact);
    appendDetailRow(rows, QStringLiteral("phone"), texts.sTelefono(), supplier.phone);
    appendDetailRow(rows, QStringLiteral("email"), texts.sEmail(), supplier.email);
    appendDetailRow(rows, QStringLiteral("location_on"), texts.sDireccion(), supplier.address);
    appendDetailRow(rows, QStringLiteral("notes"), texts.sNotas(), supplier.notes);
    // Shown in local time, so the day can differ from the UTC one: created at 02:00 UTC on the
    // 15th, it reads the 14th at UTC-5.
    appendDetailRow(rows, QStringLiteral("calendar_today"), texts.sProveedorDesde(),
                    supplier.createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    return rows;
}

SuppliersListModel::SuppliersListModel(QObject* parent)
    : NameSearchListModel(parent) {}

QVariant SuppliersListModel::data(const QModelIndex& index, int role) const {
    // An invalid index and a row sourceRow cannot place both end up negative, and must be caught
    // before the size_t cast makes a huge index of them.
    const int row = index.isValid() ? sourceRow(index.row()) : -1;
    if (row < 0)
        return {};
    const Supplier& supplier = m_suppliers[size_t(row)];
    switch (role) {
    case IdRole:
        return supplier.id;
    case NameRole:
    case Qt::DisplayRole:
        return supplier.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> SuppliersListModel::roleNames() const {
    return {{IdRole, "rowId"}, {NameRole, "name"}};
}

QVariantMap SuppliersListModel::supplierAt(int row) const {
    const int source = sourceRow(row);
    return source < 0 ? QVariantMap() : supplierMap(m_suppliers[size_t(source)]);
}

QVariantList SuppliersListModel::detailRows(const QVariantMap& supplier) {
    return supplierDetailRows(supplierFromMap(supplier));
}

void SuppliersListModel::deleteSupplier(const QString& id) {
    // Without repositories the call ends silently, with neither deleted() nor failed().
    if (!repositories())
        return;
    QPointer<RepositoryProviders> providers(repositories());
    std::function<std::shared_ptr<WriteRepository<Supplier>>()> repository = [providers] {
        return providers->supplierRepository();
    };
    spawnDeletion(deleteRecordFrom<Supplier>(std::move(repository), id), writeFailureText);
}

// The vector handed to followNamed has to be the one data() and supplierAt() read, because they
// index it with the rows of sourceRow.
void SuppliersListModel::followRepositories(RepositoryProviders* repositories) {
    followNamed(m_suppliers, repositories,
                [](RepositoryProviders& providers) { return providers.supplierRepository()->watchAll(); });
}

} // namespace brixo
