#pragma once

#include "core/components/name_search_list_model.h"
#include "data/records/supplier.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// A supplier as the dialogs take it: every field, absent ones as empty texts, the dates as date-times.
[[nodiscard]] QVariantMap supplierMap(const Supplier& supplier);
// The supplier a map of supplierMap describes.
[[nodiscard]] Supplier supplierFromMap(const QVariantMap& map);

// The rows of the details dialog, each {icon, label, value}: contact, phone, email, address and notes
// when present, in that order, then always the creation date as "dd/MM/yyyy".
[[nodiscard]] QVariantList supplierDetailRows(const Supplier& supplier);

// The suppliers screen's list: the repository's suppliers, newest first, searched by name only.
class SuppliersListModel : public NameSearchListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)

public:
    enum Role { IdRole = Qt::UserRole, NameRole };
    Q_ENUM(Role)

    explicit SuppliersListModel(QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The supplier shown at `row` as supplierMap writes it; empty for no such row.
    [[nodiscard]] Q_INVOKABLE QVariantMap supplierAt(int row) const;
    [[nodiscard]] Q_INVOKABLE static QVariantList detailRows(const QVariantMap& supplier);
    // deleted() after the deletion, failed(message) when it fails or the server refuses it.
    Q_INVOKABLE void deleteSupplier(const QString& id);

private:
    void followRepositories(RepositoryProviders* repositories) override;

    std::vector<Supplier> m_suppliers;
};

} // namespace brixo
