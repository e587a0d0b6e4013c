#pragma once

#include "data/providers/stream_value.h"
#include "data/records/expense_category.h"

#include <QObject>
#include <vector>

namespace brixo {

class RepositoryProviders;

// The expense categories of the categories screen, the expense forms and the expense filter bars, for the
// rest of the run from the first read, following the data and the operation mode.
class ExpenseCategoryState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY categoriesChanged)
    Q_PROPERTY(QString error READ error NOTIFY categoriesChanged)

public:
    explicit ExpenseCategoryState(RepositoryProviders& repositories, QObject* parent = nullptr);

    // The first reader starts the stream.
    [[nodiscard]] const std::vector<ExpenseCategory>& categories();
    [[nodiscard]] bool loaded() const { return m_categories.loaded; }
    [[nodiscard]] QString error() const { return m_categories.error; }

signals:
    void categoriesChanged();

private:
    void start();

    RepositoryProviders& m_repositories;
    StreamValue<std::vector<ExpenseCategory>> m_categories;
    bool m_started = false;
};

} // namespace brixo
