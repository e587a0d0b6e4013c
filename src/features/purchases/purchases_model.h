#pragma once

#include "core/list_filters/list_filters.h"
#include "core/list_filters/record_list_model.h"
#include "features/purchases/purchase_rows.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brixo {

class PurchaseServices;

// The purchases of the filter as the mode's repository finds them (the search included), each with its
// user's name; the role-gated actions of the list and the delete.
class PurchasesModel : public RecordListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("features/purchases/purchase_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::PurchasesFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::PurchaseServices* services READ services WRITE setServices NOTIFY dependenciesChanged)

public:
    explicit PurchasesModel(QObject* parent = nullptr);
    ~PurchasesModel() override;

    [[nodiscard]] PurchasesFilter* filter() const { return m_filter; }
    void setFilter(PurchasesFilter* filter);
    [[nodiscard]] PurchaseServices* services() const { return m_services; }
    void setServices(PurchaseServices* services);
    [[nodiscard]] SortableTableModel* table() const override;

    Q_INVOKABLE [[nodiscard]] bool canChange() const;
    // The long press's sheet: "view" for everyone, "edit" and "delete" for admins and managers;
    // each {action, text, icon}.
    Q_INVOKABLE [[nodiscard]] QVariantList quickActions() const;
    // The secondary click's menu: empty for users who cannot change purchases.
    Q_INVOKABLE [[nodiscard]] QVariantList menuEntries() const;
    // The id of a table row (display order); empty out of range.
    Q_INVOKABLE [[nodiscard]] QString idAt(int row) const;
    // A row's delete: confirmationRequested(id) once the purchase is read back; nothing when it is gone.
    Q_INVOKABLE void requestDelete(const QString& id);
    [[nodiscard]] QString filterDescription() const override;

signals:
    void confirmationRequested(const QString& id);
    // A confirmed delete ended well.
    void succeeded(const QString& message);

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    bool showSearched(const QString& searchQuery) override;
    void usersChanged() override;
    QCoro::Task<CommandResult> deleteRecord(RepositoryProviders& repositories, const QString& id) override;
    void deleted() override;

private:
    void showRows();

    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<PurchasesFilter> m_filter;
    QPointer<PurchaseServices> m_services;
    std::vector<Purchase> m_purchases;
};

} // namespace brixo
