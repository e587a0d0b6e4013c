#pragma once

#include "core/list_filters/list_filters.h"
#include "core/list_filters/record_list_model.h"
#include "data/records/sale_return.h"
#include "features/returns/return_rules.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brixo {

class ReturnServices;

// The customer returns of the filter as the mode's repository finds them (the search included), with their
// key figures, the detail, the role-gated delete and the way to a return's sale.
class ReturnsModel : public RecordListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("features/returns/return_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ReturnsFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::ReturnServices* services READ services WRITE setServices NOTIFY dependenciesChanged)
    Q_PROPERTY(double total READ total NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(double average READ average NOTIFY stateChanged)
    Q_PROPERTY(double damaged READ damaged NOTIFY stateChanged)
    Q_PROPERTY(double customerRequest READ customerRequest NOTIFY stateChanged)
    Q_PROPERTY(double error READ error NOTIFY stateChanged)

public:
    explicit ReturnsModel(QObject* parent = nullptr);
    ~ReturnsModel() override;

    [[nodiscard]] ReturnsFilter* filter() const { return m_filter; }
    void setFilter(ReturnsFilter* filter);
    [[nodiscard]] ReturnServices* services() const { return m_services; }
    void setServices(ReturnServices* services);
    [[nodiscard]] SortableTableModel* table() const override;
    [[nodiscard]] const ReturnsKeyFigures& figures() const { return m_figures; }
    [[nodiscard]] double total() const { return m_figures.total; }
    [[nodiscard]] int count() const { return m_figures.count; }
    [[nodiscard]] double average() const { return m_figures.average; }
    [[nodiscard]] double damaged() const { return m_figures.damaged; }
    [[nodiscard]] double customerRequest() const { return m_figures.customerRequest; }
    [[nodiscard]] double error() const { return m_figures.error; }

    // Admins and managers, read when a sheet, menu or detail is built.
    Q_INVOKABLE [[nodiscard]] bool canDelete() const;
    // The long press's sheet: "view" for everyone, "delete" for those who may; each {action, text, icon}.
    Q_INVOKABLE [[nodiscard]] QVariantList quickActions() const;
    // The secondary click's menu: "delete", or nothing for those who may not.
    Q_INVOKABLE [[nodiscard]] QVariantList menuEntries() const;
    // The detail of a table row (display order); empty out of range.
    Q_INVOKABLE [[nodiscard]] QVariantMap detail(int row) const;
    // The delete path: the role refusal as failed(), else confirmationRequested(id).
    Q_INVOKABLE void requestDelete(const QString& id);
    // Reads the sale afresh; transactionFound(item) when it exists, nothing otherwise.
    Q_INVOKABLE void openTransaction(const QString& saleId);
    [[nodiscard]] QString filterDescription() const override;

signals:
    void confirmationRequested(const QString& id);
    // A confirmed delete ended well.
    void succeeded(const QString& message);
    void transactionFound(const QVariant& item);

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    bool showSearched(const QString& searchQuery) override;
    QCoro::Task<CommandResult> deleteRecord(RepositoryProviders& repositories, const QString& id) override;
    void deleted() override;

private:
    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<ReturnsFilter> m_filter;
    QPointer<ReturnServices> m_services;
    std::vector<SaleReturn> m_returns;
    ReturnsKeyFigures m_figures;
};

} // namespace brixo
