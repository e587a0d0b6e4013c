/*
 * Runs the transactions screen: it watches the sales and their summary under the current filter,
 * fills the table, offers cards and choices to QML, and starts reprints and returns. Services come
 * in through setServices, which hands their repositories to the base class; startWatch then opens
 * one watch for the list and one for the summary. A delivered list waits in m_items until
 * showSearched moves it into the table, while the summary stays in m_summary for kpiCards. Users,
 * currencies and payment methods arrive separately, and their signals refresh the texts built from
 * them.
 */
#include "features/transactions/transactions_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/providers/currency_state.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"
#include "features/payment_methods/payment_method_streams.h"
#include "features/pos/ticket_printer.h"
#include "features/transactions/transaction_rows.h"
#include "features/transactions/transaction_services.h"

#include <QColor>
#include <utility>

namespace brixo {
namespace {

// Runs past the call that started it, so the sale is taken by value and the model through a
// QPointer. The repositories and the printer are plain pointers and must live until the coroutine
// ends.
QCoro::Task<> runPrint(QPointer<TransactionsModel> model, RepositoryProviders* repositories,
                       TicketPrinter* printer, Sale sale, std::function<void(std::optional<QString>)> done) {
    std::optional<QString> failure;
    try {
        // The shared pointers keep both repositories alive across the co_await, which works on
        // references to them. Fetching them inside the try also turns an error here into a failure
        // text.
        const std::shared_ptr<SalesRepository> sales = repositories->salesRepository();
        const std::shared_ptr<ProductRepository> products = repositories->productRepository();
        // A reprint from the list or the detail hands the ticket over without a print dialog.
        failure =
            co_await handOverStoredSale(std::move(sale), *sales, *products, *printer, TicketHandover::share);
    } catch (...) {
        // Thrown errors take the same way out as a returned failure text; none means success.
        failure = errorText(std::current_exception());
    }
    // Runs after success and failure alike, as `done` is what ends the printing state, but not
    // once the model is gone.
    if (model)
        done(failure);
}

} // namespace

// Joins the column definitions with their cell texts. The localized texts are read once, at
// construction.
class TransactionsModel::Table : public SortableTableModelOf<TransactionItem> {
public:
    Table()
        : SortableTableModelOf<TransactionItem>(transactionsTable(currentL10n()), transactionCellText) {
        setExportFileName(QStringLiteral("transacciones"));
    }
};

TransactionsModel::TransactionsModel(QObject* parent)
    : FilteredListModel(parent)
    , m_table(std::make_unique<Table>()) {
    // The repository does the searching: startWatch passes the search text along, and showSearched
    // ignores its argument.
    searchInQuery();
}

// Defined here because deleting the table needs the complete Table type.
TransactionsModel::~TransactionsModel() = default;

SortableTableModel* TransactionsModel::table() const {
    return m_table.get();
}

void TransactionsModel::setFilter(TransactionsFilter* filter) {
    // Set before the base class is told, so that whatever setListFilter starts already reads the
    // new filter.
    m_filter = filter;
    setListFilter(filter);
}

TransactionServices* TransactionsModel::services() const {
    return m_services;
}

void TransactionsModel::setServices(TransactionServices* services) {
    if (services == m_services)
        return;
    if (m_services) {
        // The null arguments drop every connection from the source to this model, also the
        // lambdas, since `this` is their context object.
        disconnect(&m_services->users(), nullptr, this, nullptr);
        disconnect(&m_services->currencies(), nullptr, this, nullptr);
        disconnect(&m_services->paymentMethods(), nullptr, this, nullptr);
    }
    m_services = services;
    // The connections come before the four reads whose results are dropped, so a change signal set
    // off by such a read still arrives.
    if (m_services) {
        connect(&m_services->users(), &UserListState::usersChanged, this,
                &TransactionsModel::refreshSubtitle);
        connect(&m_services->currencies(), &CurrencyState::currenciesChanged, this, [this] {
            refreshSubtitle();
            emit choicesChanged();
        });
        // The cards show the methods' labels, hence summaryChanged. The export subtitle needs no
        // refresh, as it names a method by its stored id.
        connect(&m_services->paymentMethods(), &PaymentMethodStreams::allChanged, this, [this] {
            emit summaryChanged();
            emit choicesChanged();
        });
        connect(&m_services->paymentMethods(), &PaymentMethodStreams::activeChanged, this,
                &TransactionsModel::choicesChanged);
        (void)m_services->users().users();
        (void)m_services->currencies().currencies();
        (void)m_services->paymentMethods().all();
        (void)m_services->paymentMethods().active();
    }
    emit dependenciesChanged();
    // Comes last, so that anything it starts finds the new services in place and connected.
    setRepositories(services ? &services->repositories() : nullptr);
}

// Called again when users or currencies change, so that an entry such as "#7" gives way to the
// name once the list is there.
void TransactionsModel::refreshSubtitle() {
    m_table->setExportSubtitle(filterDescription());
}

// Needs a filter to be set. Both watches get the same filters, so cards and table cover the same
// selection; the list's handle goes to the caller, the summary's stays in m_summaryWatch.
WatchHandle TransactionsModel::startWatch(RepositoryProviders& repositories) {
    const TransactionFilters filters = m_filter->queryFilters();
    const std::shared_ptr<SalesRepository> sales = repositories.salesRepository();
    // The flags are set before listening, so a summary delivered at once is not marked as loading
    // again. m_summary keeps its former figures until new ones arrive.
    m_summaryLoading = true;
    m_summaryFailed = false;
    emit summaryChanged();
    m_summaryWatch = sales->watchTransactionsSummary(filters).listen(
        [this](SalesSummary summary) {
            m_summary = std::move(summary);
            m_summaryLoading = false;
            m_summaryFailed = false;
            emit summaryChanged();
        },
        this,
        [this](std::exception_ptr) {
            // Only the flags change: the last figures stay, and the list's watch goes on by
            // itself.
            m_summaryLoading = false;
            m_summaryFailed = true;
            emit summaryChanged();
        });
    return sales->watchTransactions(filters.searchQuery.value_or(QString()), filters)
        .listen(
            [this](std::vector<TransactionItem> items) {
                m_items = std::move(items);
                joined();
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

// The search is the query's: each list is shown once, so the table takes it over.
bool TransactionsModel::showSearched(const QString&) {
    // Leaves m_items empty, so a second call without a new delivery would clear the table.
    m_table->setRows(std::exchange(m_items, {}));
    return m_table->rowCount() == 0;
}

QVariantList TransactionsModel::kpiCards() const {
    const std::vector<PaymentMethodModel> none;
    const std::vector<PaymentMethodModel>& methods = m_services ? m_services->paymentMethods().all() : none;
    QVariantList cards;
    for (const TransactionKpiCard& card : transactionKpiCards(currentL10n(), m_summary, methods)) {
        // An optional that is none leaves its key out, so QML reads undefined there rather than 0.
        QVariantMap values{{QStringLiteral("title"), card.title},
                           {QStringLiteral("value"), card.value},
                           {QStringLiteral("iconName"), card.iconName}};
        if (card.amount)
            values.insert(QStringLiteral("amount"), *card.amount);
        if (card.iconCode)
            values.insert(QStringLiteral("iconCode"), *card.iconCode);
        // fromRgba keeps the alpha byte, which QColor's constructor from a QRgb ignores.
        if (card.color)
            values.insert(QStringLiteral("color"), QColor::fromRgba(static_cast<QRgb>(*card.color)));
        cards.append(values);
    }
    return cards;
}

QVariantList TransactionsModel::paymentMethods() const {
    QVariantList methods;
    if (!m_services)
        return methods;
    for (const PaymentMethodModel& method : m_services->paymentMethods().all())
        methods.append(
            QVariantMap{{QStringLiteral("id"), method.id},
                        {QStringLiteral("label"), method.label},
                        {QStringLiteral("iconCode"), method.iconCode},
                        {QStringLiteral("color"), QColor::fromRgba(static_cast<QRgb>(method.colorValue))}});
    return methods;
}

QVariantList TransactionsModel::methodChoices() const {
    QVariantList choices;
    if (!m_services)
        return choices;
    // The drop-down offers the active methods; the chips and cards name every method.
    for (const PaymentMethodModel& method : m_services->paymentMethods().active())
        choices.append(
            QVariantMap{{QStringLiteral("value"), method.id},
                        {QStringLiteral("text"), method.label},
                        {QStringLiteral("iconCode"), method.iconCode},
                        {QStringLiteral("color"), QColor::fromRgba(static_cast<QRgb>(method.colorValue))}});
    return choices;
}

QVariantList TransactionsModel::currencyChoices() const {
    QVariantList choices;
    if (!m_services)
        return choices;
    for (const CurrencyViewModel& currency : m_services->currencies().currencies())
        choices.append(
            QVariantMap{{QStringLiteral("value"), currency.id}, {QStringLiteral("text"), currency.code}});
    return choices;
}

QVariant TransactionsModel::itemAt(int row) const {
    // A row outside the table gives an invalid variant, which print and startReturn ignore.
    if (row < 0 || row >= m_table->rowCount())
        return {};
    return QVariant::fromValue(m_table->rowAt(row));
}

void TransactionsModel::print(const QVariant& item) {
    if (!m_services || m_printing || !item.canConvert<TransactionItem>())
        return;
    // Set before the spawn, since the coroutine may finish before spawn returns; its reset would
    // then be overwritten. A further print request is dropped while this is set.
    m_printing = true;
    emit printingChanged();
    QPointer<TransactionsModel> self(this);
    // The callback uses `self` unchecked because runPrint calls it only while the model lives.
    spawn(runPrint(self, &m_services->repositories(), &m_services->printer(),
                   item.value<TransactionItem>().sale, [self](std::optional<QString> failure) {
                       // Cleared before failed() goes out, so a handler can start the next print
                       // at once.
                       self->m_printing = false;
                       emit self->printingChanged();
                       if (failure)
                           emit self->failed(currentL10n().sNoSePudoImprimirElTicketE(*failure));
                   }));
}

void TransactionsModel::startReturn(const QVariant& item) {
    if (m_services && item.canConvert<TransactionItem>())
        m_services->returns().show(item);
}

QString TransactionsModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    if (!m_filter)
        return transactionsFilterDescription(texts, {}, std::nullopt, std::nullopt);
    std::optional<std::vector<User>> users;
    std::optional<std::vector<CurrencyViewModel>> currencies;
    if (m_services) {
        UserListState& userList = m_services->users();
        // A list counts only when loaded without an error; otherwise it stays none and the id is
        // shown. A loaded but empty list is passed as a list.
        if (userList.loaded() && userList.error().isEmpty())
            users = userList.users();
        CurrencyState& currencyState = m_services->currencies();
        if (currencyState.loaded() && currencyState.error().isEmpty()) {
            const QList<CurrencyViewModel>& list = currencyState.currencies();
            currencies = std::vector<CurrencyViewModel>(list.begin(), list.end());
        }
    }
    return transactionsFilterDescription(texts, m_filter->record(), users, currencies);
}

} // namespace brixo
