#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace brixo {

class RepositoryProviders;
struct ProductCategory;

// The category screen's writes. A failure reaches the caller as an exception, also a remote refusal that
// came back as a failed result.
class ProductCategoryCommands : public QObject {
    Q_OBJECT

public:
    explicit ProductCategoryCommands(RepositoryProviders& repositories, QObject* parent = nullptr);

    // Creates the category when `existing` is none, else updates it with the new values (same id and
    // creation time). The name is stored trimmed. The audit entry is the writer's: the repository's report
    // on a server or local PC, the server on a client PC.
    [[nodiscard]] QCoro::Task<> save(std::optional<ProductCategory> existing, QString name, qint64 iconCode,
                                     qint64 colorValue);
    // Products of the category are left without one, in the same transaction.
    [[nodiscard]] QCoro::Task<> remove(QString id);

    [[nodiscard]] RepositoryProviders& repositories() { return m_repositories; }

private:
    RepositoryProviders& m_repositories;
};

} // namespace brixo
