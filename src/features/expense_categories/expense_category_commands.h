#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace brixo {

class RepositoryProviders;
struct ExpenseCategory;

// The category screen's and the category dialog's writes, through the mode's repository. A failure reaches
// the caller as an exception, also a remote refusal that came back as a failed result. The audit entry is
// the writer's: the repository's report on a server or local PC, the server on a client PC.
class ExpenseCategoryCommands : public QObject {
    Q_OBJECT

public:
    explicit ExpenseCategoryCommands(RepositoryProviders& repositories, QObject* parent = nullptr);

    // Creates the category when `existing` is none, else updates it (same id and creation time). The name is
    // stored trimmed; answers it.
    [[nodiscard]] QCoro::Task<QString> save(std::optional<ExpenseCategory> existing, QString name,
                                            qint64 iconCode, qint64 colorValue);
    // Expenses keep the name they were saved with.
    [[nodiscard]] QCoro::Task<> remove(QString id);

private:
    RepositoryProviders& m_repositories;
};

} // namespace brixo
