#pragma once

#include "core/list_filters/filtered_list_model.h"
#include "core/list_filters/list_filters.h"
#include "data/records/fixed_expense.h"
#include "features/fixed_expenses/fixed_expense_rows.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

namespace brixo {

class FixedExpenseRepository;
class FixedExpenseServices;

// The fixed expenses of the filter as the mode's repository finds them (the search included), with their
// key figures, the pause or resume and the delete. Whoever reaches the screen may change them.
class FixedExpensesModel : public FilteredListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("features/fixed_expenses/fixed_expense_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::FixedExpensesFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::FixedExpenseServices* services READ services WRITE setServices NOTIFY dependenciesChanged)
    Q_PROPERTY(double total READ total NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(double average READ average NOTIFY stateChanged)
    Q_PROPERTY(QString activeText READ activeText NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit FixedExpensesModel(QObject* parent = nullptr);
    ~FixedExpensesModel() override;

    [[nodiscard]] FixedExpensesFilter* filter() const { return m_filter; }
    void setFilter(FixedExpensesFilter* filter);
    [[nodiscard]] FixedExpenseServices* services() const { return m_services; }
    void setServices(FixedExpenseServices* services);
    [[nodiscard]] SortableTableModel* table() const override;
    [[nodiscard]] double total() const { return m_figures.total; }
    [[nodiscard]] int count() const { return m_figures.count; }
    [[nodiscard]] double average() const { return m_figures.average; }
    [[nodiscard]] QString activeText() const { return m_figures.activeText(); }
    [[nodiscard]] bool busy() const { return m_busy; }

    // The fixed expense of a table row (display order) for the form: its fields, plus deleteQuestion
    // ("¿Eliminar "…"?"); empty out of range.
    Q_INVOKABLE [[nodiscard]] QVariantMap fixedExpenseAt(int row) const;
    // The frequency badge of a stored frequency name.
    Q_INVOKABLE [[nodiscard]] QString frequencyLabel(const QString& name) const;
    Q_INVOKABLE [[nodiscard]] QColor frequencyColor(const QString& name) const;
    // Each runs its write and then reports: succeeded() or failed(message).
    Q_INVOKABLE void setActive(const QString& id, bool active);
    Q_INVOKABLE void confirmDelete(const QString& id);
    [[nodiscard]] QString filterDescription() const override;

signals:
    void busyChanged();
    void succeeded();
    void failed(const QString& message);

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    void dropJoins() override {}
    bool showSearched(const QString& searchQuery) override;

private:
    class Table;
    void run(std::function<QCoro::Task<>(FixedExpenseRepository&)> write);

    std::unique_ptr<Table> m_table;
    QPointer<FixedExpensesFilter> m_filter;
    QPointer<FixedExpenseServices> m_services;
    std::vector<FixedExpense> m_fixedExpenses;
    FixedExpenseFigures m_figures;
    bool m_busy = false;
};

} // namespace brixo
