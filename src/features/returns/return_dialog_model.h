#pragma once

#include "data/database/watch_handle.h"
#include "data/enums/return_reason.h"
#include "data/models/transaction_item.h"
#include "data/records/sale_item.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brixo {

class ReturnServices;

// The return dialog: the sale search (its 10 newest matches), the chosen sale's lines with the quantities
// to return, the reason, the notes and the refund. Confirming writes the return through the mode's
// repository, which off a client reports it inside the same transaction; succeeded() closes the dialog,
// failed() keeps every choice.
class ReturnDialogModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/returns/return_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ReturnServices* services READ services WRITE setServices NOTIFY servicesChanged)
    // Set at the opening: the search hint, or the preselected sale's items.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(QString searchError READ searchError NOTIFY changed)
    // Each {title, userName, dateText, total}.
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    // A search text that found nothing.
    Q_PROPERTY(bool noResults READ noResults NOTIFY changed)
    Q_PROPERTY(bool hasSale READ hasSale NOTIFY changed)
    Q_PROPERTY(QString saleTitle READ saleTitle NOTIFY changed)
    Q_PROPERTY(QString saleSubtitle READ saleSubtitle NOTIFY changed)
    Q_PROPERTY(double saleTotal READ saleTotal NOTIFY changed)
    Q_PROPERTY(bool linesLoading READ linesLoading NOTIFY changed)
    Q_PROPERTY(QString linesError READ linesError NOTIFY changed)
    // Each {name, soldText, price, sold, chosen}.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    // The stored name of the reason.
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY changed)
    Q_PROPERTY(QString notesText READ notesText WRITE setNotesText NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)

public:
    explicit ReturnDialogModel(QObject* parent = nullptr);

    [[nodiscard]] ReturnServices* services() const { return m_services; }
    void setServices(ReturnServices* services);

    // A fresh opening, with the sale of a TransactionItem when one is given.
    Q_INVOKABLE void start(const QVariant& preselectedSale = {});
    [[nodiscard]] QString subtitle() const { return m_subtitle; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    [[nodiscard]] bool searching() const { return m_searching; }
    [[nodiscard]] QString searchError() const { return m_searchError; }
    [[nodiscard]] QVariantList results() const;
    [[nodiscard]] bool noResults() const;
    [[nodiscard]] bool hasSale() const { return m_sale.has_value(); }
    [[nodiscard]] QString saleTitle() const;
    [[nodiscard]] QString saleSubtitle() const;
    [[nodiscard]] double saleTotal() const { return m_sale ? m_sale->sale.total : 0.0; }
    [[nodiscard]] bool linesLoading() const { return m_linesLoading; }
    [[nodiscard]] QString linesError() const { return m_linesError; }
    [[nodiscard]] QVariantList lines() const;
    [[nodiscard]] QString reason() const;
    void setReason(const QString& reason);
    [[nodiscard]] QString notesText() const { return m_notesText; }
    void setNotesText(const QString& text);
    [[nodiscard]] double total() const;
    [[nodiscard]] bool submitting() const { return m_submitting; }
    [[nodiscard]] bool dirty() const;

    // A search result, by its place in the results.
    Q_INVOKABLE void selectResult(int index);
    // Back to the search: the quantities go, the reason and the notes stay.
    Q_INVOKABLE void clearSale();
    // The chosen quantity of a line, by its place in the lines, kept within 0 and the sold quantity.
    Q_INVOKABLE void setChosen(int line, int quantity);
    Q_INVOKABLE void confirm();

signals:
    void servicesChanged();
    void changed();
    void succeeded(const QString& message);
    void failed(const QString& message);

private:
    void select(const TransactionItem& sale);
    void watchSearch();
    static QCoro::Task<> readLines(QPointer<ReturnDialogModel> self, int generation, QString saleId);
    static QCoro::Task<> submit(QPointer<ReturnDialogModel> self, QString saleId, QString userId);

    QPointer<ReturnServices> m_services;
    QString m_subtitle;
    QString m_searchText;
    WatchHandle m_search;
    bool m_searching = false;
    QString m_searchError;
    std::vector<TransactionItem> m_results;
    std::optional<TransactionItem> m_sale;
    std::vector<SaleItem> m_lines;
    QHash<QString, QString> m_productNames;
    QHash<QString, qint64> m_chosen;
    bool m_linesLoading = false;
    QString m_linesError;
    ReturnReason m_reason = ReturnReason::customerRequest;
    QString m_notesText;
    bool m_marked = false;
    bool m_submitting = false;
    int m_generation = 0;
};

} // namespace brixo
