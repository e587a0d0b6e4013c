#pragma once

#include "core/list_filters/list_filters.h"
#include "core/list_filters/record_list_model.h"
#include "data/records/expense.h"
#include "features/expenses/expense_rows.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brixo {

class ExpenseServices;

// The expenses of the filter, as the mode's repository finds them (the search included), with their key
// figures, the role-gated actions of the list and the detail, and the delete.
class ExpensesModel : public RecordListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("features/expenses/expense_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ExpensesFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::ExpenseServices* services READ services WRITE setServices NOTIFY dependenciesChanged)
    Q_PROPERTY(double total READ total NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(double average READ average NOTIFY stateChanged)
    Q_PROPERTY(QString topCategory READ topCategory NOTIFY stateChanged)

public:
    explicit ExpensesModel(QObject* parent = nullptr);
    ~ExpensesModel() override;

    [[nodiscard]] ExpensesFilter* filter() const { return m_filter; }
    void setFilter(ExpensesFilter* filter);
    [[nodiscard]] ExpenseServices* services() const { return m_services; }
    void setServices(ExpenseServices* services);
    [[nodiscard]] SortableTableModel* table() const override;
    [[nodiscard]] const std::vector<Expense>& expenses() const { return m_expenses; }
    [[nodiscard]] double total() const { return m_figures.total; }
    [[nodiscard]] int count() const { return m_figures.count; }
    [[nodiscard]] double average() const { return m_figures.average; }
    // "-" without expenses.
    [[nodiscard]] QString topCategory() const { return m_figures.topCategory.value_or(QStringLiteral("-")); }

    Q_INVOKABLE [[nodiscard]] bool canChange() const;
    // The long press's sheet: "view" for everyone, "edit" and "delete" for admins and managers;
    // each {action, text, icon}.
    Q_INVOKABLE [[nodiscard]] QVariantList quickActions() const;
    // The secondary click's menu: empty for users who cannot change expenses.
    Q_INVOKABLE [[nodiscard]] QVariantList menuEntries() const;
    // The expense of a table row (display order) for the form and the detail: id, category, description,
    // amount, amountText ("$" and two decimals), createdAt, createdAtText; empty out of range.
    Q_INVOKABLE [[nodiscard]] QVariantMap expenseAt(int row) const;
    [[nodiscard]] QString filterDescription() const override;

signals:
    // A confirmed delete ended well.
    void succeeded();

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    bool showSearched(const QString& searchQuery) override;
    QCoro::Task<CommandResult> deleteRecord(RepositoryProviders& repositories, const QString& id) override;
    // The write failure as the expense screens word it.
    QString deleteFailure(const std::exception_ptr& error) const override;
    void deleted() override { emit succeeded(); }

private:
    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<ExpensesFilter> m_filter;
    QPointer<ExpenseServices> m_services;
    std::vector<Expense> m_expenses;
    ExpenseFigures m_figures;
};

} // namespace brixo
