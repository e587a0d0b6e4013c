#pragma once

#include "core/components/name_search_list_model.h"
#include "data/records/customer.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// A customer as the dialogs take it: every field, absent texts as empty ones, "discountType" as stored
// (empty for none), the dates as date-times.
[[nodiscard]] QVariantMap customerMap(const Customer& customer);
// The customer a map of customerMap describes.
[[nodiscard]] Customer customerFromMap(const QVariantMap& map);

// The discount as the details write a percentage: the value in one decimal and "%" ("12.5%", "10.0%").
[[nodiscard]] QString percentageText(double value);

// The rows of the details dialog, each {icon, label, value} or, for a discount in money, {icon, label,
// amount}: phone, email, address and notes when present; the discount when a type is stored and the value
// is above 0 (a percentage by percentageText, any other type as money); always the creation date as
// "dd/MM/yyyy".
[[nodiscard]] QVariantList customerDetailRows(const Customer& customer);

// The customers screen's list: the repository's customers, newest first, searched by name only.
class CustomersListModel : public NameSearchListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)

public:
    enum Role { IdRole = Qt::UserRole, NameRole };
    Q_ENUM(Role)

    explicit CustomersListModel(QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The customer shown at `row` as customerMap writes it; empty for no such row.
    [[nodiscard]] Q_INVOKABLE QVariantMap customerAt(int row) const;
    [[nodiscard]] Q_INVOKABLE static QVariantList detailRows(const QVariantMap& customer);
    // deleted() after the deletion, failed(message) when it fails or the server refuses it. The
    // customer's sales stay, without a customer.
    Q_INVOKABLE void deleteCustomer(const QString& id);

private:
    void followRepositories(RepositoryProviders* repositories) override;

    std::vector<Customer> m_customers;
};

} // namespace brixo
