#pragma once

#include "data/providers/repository_providers.h"
#include "data/providers/stream_value.h"
#include "data/records/customer.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// The picker's search: the name in lower case contains the query in lower case, as typed (no trimming,
// no accent folding); an empty query keeps everyone.
[[nodiscard]] bool customerMatches(const QString& name, const QString& query);

// The list's height: 56 per customer, at most 300 (then it scrolls).
[[nodiscard]] double customerListHeight(int count);

// The avatar's letter: the name's first character in upper case, "?" without a name.
[[nodiscard]] QString customerAvatarLetter(const QString& name);

// The customers the picker shows, in the stream's order, filtered by the query.
class CustomerPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY stateChanged)

public:
    enum Role { IdRole = Qt::UserRole, NameRole, PhoneRole, LetterRole };

    explicit CustomerPickerModel(QObject* parent = nullptr);

    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    // The customers as the stream delivers them (also for tests without a repository).
    void setCustomers(std::vector<Customer> customers);

    [[nodiscard]] bool loading() const { return !m_stream.loaded && m_stream.error.isEmpty(); }
    [[nodiscard]] QString error() const { return m_stream.error; }
    [[nodiscard]] int count() const { return int(m_shown.size()); }
    [[nodiscard]] double listHeight() const { return customerListHeight(count()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void repositoriesChanged();
    void queryChanged();
    void stateChanged();

private:
    void refilter();

    RepositoryProviders* m_repositories = nullptr;
    StreamValue<std::vector<Customer>> m_stream;
    QString m_query;
    // Rows of the delivered list that pass the query.
    std::vector<std::size_t> m_shown;
};

} // namespace brixo
