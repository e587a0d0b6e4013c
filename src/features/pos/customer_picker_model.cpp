/*
 * Lists the customers of a repository stream that match the typed query. The delivered list stays
 * whole in m_stream, while m_shown holds the positions that pass, so a new query needs no new
 * delivery. Deliveries and query changes both end in refilter, which rebuilds those positions
 * inside a model reset.
 */
#include "features/pos/customer_picker_model.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/customer_repository.h"

#include <algorithm>

namespace brixo {

bool customerMatches(const QString& name, const QString& query) {
    return query.isEmpty() || name.toLower().contains(query.toLower());
}

double customerListHeight(int count) {
    // Five customers give 280; six would give 336 and are held at 300.
    return std::min(56.0 * count, 300.0);
}

QString customerAvatarLetter(const QString& name) {
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

CustomerPickerModel::CustomerPickerModel(QObject* parent)
    : QAbstractListModel(parent) {}

void CustomerPickerModel::setRepositories(RepositoryProviders* repositories) {
    if (repositories == m_repositories)
        return;
    m_repositories = repositories;
    emit repositoriesChanged();
    if (!repositories)
        return;
    // Reads m_repositories when the stream is opened, not when the lambda is made.
    const auto openStream = [this] { return m_repositories->customerRepository()->watchAll(); };
    m_stream.follow(openStream, this, asDelivered, [this] { refilter(); });
}

void CustomerPickerModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    refilter();
}

void CustomerPickerModel::setCustomers(std::vector<Customer> customers) {
    m_stream.take(std::move(customers));
    // m_shown still holds positions in the replaced list, so it must be rebuilt before a row is
    // read.
    refilter();
}

void CustomerPickerModel::refilter() {
    beginResetModel();
    m_shown.clear();
    for (std::size_t row = 0; row < m_stream.value.size(); ++row)
        if (customerMatches(m_stream.value.at(row).name, m_query))
            m_shown.push_back(row);
    endResetModel();
    // Comes after the reset, so count and listHeight are read from the new rows.
    emit stateChanged();
}

int CustomerPickerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant CustomerPickerModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Two steps: if the query keeps positions 0 and 4, view row 1 reads customer 4.
    const Customer& customer = m_stream.value.at(m_shown.at(std::size_t(index.row())));
    switch (role) {
    case IdRole:
        return customer.id;
    case NameRole:
        return customer.name;
    case PhoneRole:
        return customer.phone.value_or(QString());
    case LetterRole:
        return customerAvatarLetter(customer.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> CustomerPickerModel::roleNames() const {
    return {{IdRole, "customerId"}, {NameRole, "name"}, {PhoneRole, "phone"}, {LetterRole, "letter"}};
}

} // namespace brixo
