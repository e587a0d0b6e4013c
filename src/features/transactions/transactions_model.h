#pragma once

#include "core/list_filters/filtered_list_model.h"
#include "core/list_filters/list_filters.h"
#include "data/daos/sales_records.h"
#include "data/models/transaction_item.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brixo {

class TransactionServices;

// The paid sales of the screen's own filter, with their summary watched beside them (a failing summary
// hides the key figures only), the ticket reprint and the start of a return.
class TransactionsModel : public FilteredListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("features/transactions/transaction_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::TransactionsFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(
        brixo::TransactionServices* services READ services WRITE setServices NOTIFY dependenciesChanged)
    Q_PROPERTY(bool summaryLoading READ summaryLoading NOTIFY summaryChanged)
    Q_PROPERTY(bool summaryFailed READ summaryFailed NOTIFY summaryChanged)
    // Each {title, amount (absent for a count), value, iconName, iconCode (absent: named), color (absent:
    // the card's own)}.
    Q_PROPERTY(QVariantList kpiCards READ kpiCards NOTIFY summaryChanged)
    Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)
    // Every payment method of this PC: {id, label, iconCode, color}.
    Q_PROPERTY(QVariantList paymentMethods READ paymentMethods NOTIFY choicesChanged)
    // The filter bar's drop-downs, each {value, text}: the active methods by label with their iconCode and
    // color, currencies by code.
    Q_PROPERTY(QVariantList methodChoices READ methodChoices NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList currencyChoices READ currencyChoices NOTIFY choicesChanged)

public:
    explicit TransactionsModel(QObject* parent = nullptr);
    ~TransactionsModel() override;

    [[nodiscard]] TransactionsFilter* filter() const { return m_filter; }
    void setFilter(TransactionsFilter* filter);
    [[nodiscard]] TransactionServices* services() const;
    void setServices(TransactionServices* services);
    [[nodiscard]] SortableTableModel* table() const override;
    [[nodiscard]] bool summaryLoading() const { return m_summaryLoading; }
    [[nodiscard]] bool summaryFailed() const { return m_summaryFailed; }
    [[nodiscard]] const SalesSummary& summary() const { return m_summary; }
    [[nodiscard]] QVariantList kpiCards() const;
    [[nodiscard]] bool printing() const { return m_printing; }
    [[nodiscard]] QVariantList paymentMethods() const;
    [[nodiscard]] QVariantList methodChoices() const;
    [[nodiscard]] QVariantList currencyChoices() const;

    // The sale of a table row (display order) as the detail dialog takes it; invalid out of range.
    Q_INVOKABLE [[nodiscard]] QVariant itemAt(int row) const;
    // Prints the ticket of the sale again; failed("No se pudo imprimir el ticket: " + error) on a failure.
    Q_INVOKABLE void print(const QVariant& item);
    // Asks for the return dialog with the sale preselected.
    Q_INVOKABLE void startReturn(const QVariant& item);
    [[nodiscard]] QString filterDescription() const override;

signals:
    void summaryChanged();
    void printingChanged();
    void choicesChanged();
    void failed(const QString& message);

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    void dropJoins() override { m_summaryWatch.stop(); }
    bool showSearched(const QString& searchQuery) override;

private:
    void refreshSubtitle();

    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<TransactionsFilter> m_filter;
    QPointer<TransactionServices> m_services;
    std::vector<TransactionItem> m_items;
    WatchHandle m_summaryWatch;
    SalesSummary m_summary;
    bool m_summaryLoading = true;
    bool m_summaryFailed = false;
    bool m_printing = false;
};

} // namespace brixo
