/*
 * Holds the state of one return from the search to the stored record. Typing restarts a live
 * search; picking a result, or opening with a sale, goes through select(), which ends the search
 * and reads the lines in a coroutine. confirm() checks the choices and starts a second coroutine
 * that writes the return. Both coroutines can outlive the dialog, so they look at a guarded
 * pointer after waiting before they touch it. The properties other than services share the one
 * changed() signal, which the private helpers leave to their callers.
 */
#include "features/returns/return_dialog_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/daos/returns_dao.h"
#include "data/enums/stored_enum.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/return_repository.h"
#include "data/repositories/sales_repository.h"
#include "features/returns/return_rules.h"
#include "features/returns/return_services.h"

namespace brixo {
namespace {

constexpr std::size_t shownResults = 10;

QString dateText(const Sale& sale) {
    return sale.createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString servedBy(const TransactionItem& item) {
    return item.user ? item.user->name : QStringLiteral("N/A");
}

} // namespace

ReturnDialogModel::ReturnDialogModel(QObject* parent)
    : QObject(parent) {}

void ReturnDialogModel::setServices(ReturnServices* services) {
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
}

void ReturnDialogModel::start(const QVariant& preselectedSale) {
    // The old search ends before the fields are reset, so that it does not go on filling the new
    // opening.
    m_search.stop();
    m_searchText.clear();
    m_searching = false;
    m_searchError.clear();
    m_results.clear();
    m_sale.reset();
    m_lines.clear();
    m_chosen.clear();
    m_linesError.clear();
    m_linesLoading = false;
    m_reason = ReturnReason::customerRequest;
    m_notesText.clear();
    m_marked = false;
    m_submitting = false;
    const AppLocalizations& texts = currentL10n();
    // Anything that does not hold a TransactionItem, such as the default empty variant, opens the
    // search.
    if (preselectedSale.canConvert<TransactionItem>()) {
        const TransactionItem sale = preselectedSale.value<TransactionItem>();
        m_subtitle = texts.returnSelectItemsFromSale(shortId(sale.sale.id));
        select(sale);
        // select() counts as an edit by the user, but a sale given at the opening is not one, so
        // the dialog starts clean.
        m_marked = false;
    } else {
        m_subtitle = texts.returnSearchSaleHint();
    }
    emit changed();
}

void ReturnDialogModel::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    watchSearch();
    emit changed();
}

// Replaces the running search by one for the current text. Empty text or missing services leave it
// stopped with no results. It does not emit changed(), so each caller must do so afterwards.
void ReturnDialogModel::watchSearch() {
    // The previous text's watch goes first, or its matches could land among those of the new text.
    m_search.stop();
    m_results.clear();
    m_searchError.clear();
    m_searching = !m_searchText.isEmpty() && m_services;
    if (!m_searching)
        return;
    try {
        m_search = m_services->repositories()
                       .salesRepository()
                       ->watchTransactions(m_searchText, {.limit = int(shownResults)})
                       .listen(
                           [this](std::vector<TransactionItem> found) {
                               // A server's list is not cut.
                               if (found.size() > shownResults)
                                   found.resize(shownResults);
                               m_results = std::move(found);
                               m_searching = false;
                               // A delivery may follow an earlier error of the same watch, so the
                               // message goes once results arrive.
                               m_searchError.clear();
                               emit changed();
                           },
                           this,
                           [this](std::exception_ptr error) {
                               m_searching = false;
                               m_searchError = currentL10n().sErrorAlBuscarVentasE(errorText(error));
                               emit changed();
                           });
    } catch (...) {
        m_searching = false;
        m_searchError = currentL10n().sErrorAlBuscarVentasE(errorText(std::current_exception()));
    }
}

QVariantList ReturnDialogModel::results() const {
    QVariantList results;
    // The order is that of m_results, because selectResult() takes a position in this list.
    for (const TransactionItem& item : m_results)
        results.append(QVariantMap{{QStringLiteral("title"), QStringLiteral("#") + shortId(item.sale.id)},
                                   {QStringLiteral("userName"), servedBy(item)},
                                   {QStringLiteral("dateText"), dateText(item.sale)},
                                   {QStringLiteral("total"), item.sale.total}});
    return results;
}

bool ReturnDialogModel::noResults() const {
    // Stays false while a search runs or after one failed, so an empty list is not mistaken for an
    // answer.
    return !m_searchText.isEmpty() && !m_searching && m_searchError.isEmpty() && m_results.empty();
}

void ReturnDialogModel::selectResult(int index) {
    if (index < 0 || index >= int(m_results.size()))
        return;
    // This must be a copy: select() calls watchSearch(), which clears m_results and would leave a
    // reference dangling.
    const TransactionItem sale = m_results[std::size_t(index)];
    select(sale);
    emit changed();
}

void ReturnDialogModel::select(const TransactionItem& sale) {
    m_marked = true;
    m_sale = sale;
    m_chosen.clear();
    m_lines.clear();
    m_productNames.clear();
    m_linesError.clear();
    m_searchText.clear();
    // With the text now empty this only stops the search and drops its results.
    watchSearch();
    m_linesLoading = m_services != nullptr;
    // The raised generation makes any read still under way for an earlier sale out of date.
    if (m_services)
        spawn(readLines(this, ++m_generation, sale.sale.id));
}

// Static, with the model behind a guarded pointer and the other arguments by value, because the
// caller has long returned when the coroutine resumes.
QCoro::Task<> ReturnDialogModel::readLines(QPointer<ReturnDialogModel> self, int generation, QString saleId) {
    RepositoryProviders& repositories = self->m_services->repositories();
    std::vector<SaleItem> lines;
    QHash<QString, QString> names;
    QString failure;
    try {
        // The shared pointers keep both repositories alive while the coroutine is suspended, even
        // if the dialog closes.
        const std::shared_ptr<SalesRepository> sales = repositories.salesRepository();
        const std::shared_ptr<ProductRepository> products = repositories.productRepository();
        QCoro::Task<std::vector<SaleItem>> reading = sales->getSaleItems(std::move(saleId));
        lines = co_await std::move(reading);
        for (const SaleItem& line : lines) {
            // A dialog gone meanwhile may have taken its database with it.
            if (!self)
                co_return;
            // Two lines of the same product cost one read. A product that is not found is not
            // remembered, so a later line with its id asks again.
            if (!line.productId || names.contains(*line.productId))
                continue;
            QCoro::Task<std::optional<Product>> readingProduct = products->getById(*line.productId);
            if (const std::optional<Product> product = co_await std::move(readingProduct))
                names.insert(product->id, product->name);
        }
    } catch (...) {
        // A failure while reading a product name also discards the lines already read, so the
        // error stands alone.
        lines.clear();
        failure = currentL10n().sErrorAlCargarItemsE(errorText(std::current_exception()));
    }
    // If sale A was read as generation 1 and sale B as generation 2, A's late answer finds 2 here
    // and is dropped, leaving B's lines in place.
    if (!self || generation != self->m_generation)
        co_return;
    self->m_linesLoading = false;
    self->m_linesError = failure;
    self->m_lines = std::move(lines);
    self->m_productNames = std::move(names);
    emit self->changed();
}

QString ReturnDialogModel::saleTitle() const {
    return m_sale ? currentL10n().sVentaShortid(shortId(m_sale->sale.id)) : QString();
}

QString ReturnDialogModel::saleSubtitle() const {
    return m_sale ? currentL10n().sDatestrUsername(dateText(m_sale->sale), servedBy(*m_sale)) : QString();
}

QVariantList ReturnDialogModel::lines() const {
    const AppLocalizations& texts = currentL10n();
    QVariantList lines;
    for (const SaleItem& line : m_lines) {
        // A line without a product id shows as a deleted product; one whose id gave no name shows
        // the id instead.
        const QString name = !line.productId ? texts.sProductoEliminado()
                                             : m_productNames.value(*line.productId,
                                                                    texts.productNumberId(*line.productId));
        lines.append(QVariantMap{{QStringLiteral("name"), name},
                                 {QStringLiteral("soldText"), texts.sVendidosMaxqty(line.quantity)},
                                 {QStringLiteral("price"), line.price},
                                 {QStringLiteral("sold"), line.quantity},
                                 {QStringLiteral("chosen"), m_chosen.value(line.id, 0)}});
    }
    return lines;
}

void ReturnDialogModel::clearSale() {
    m_marked = true;
    m_sale.reset();
    m_lines.clear();
    m_chosen.clear();
    m_linesLoading = false;
    m_linesError.clear();
    // Without this a read still under way would put the lines of the dropped sale back.
    ++m_generation;
    emit changed();
}

void ReturnDialogModel::setChosen(int line, int quantity) {
    if (line < 0 || line >= int(m_lines.size()))
        return;
    const SaleItem& item = m_lines[std::size_t(line)];
    // With 3 sold, asking for 5 keeps 3 and asking for -1 keeps 0. The inner maximum matters
    // because std::clamp is undefined when the upper bound lies below the lower one.
    const qint64 kept = std::clamp<qint64>(quantity, 0, std::max<qint64>(item.quantity, 0));
    m_marked = true;
    // Zero is stored as no entry, so the map holds positive quantities alone. It is keyed by line
    // id, while QML passes the position.
    if (kept == 0)
        m_chosen.remove(item.id);
    else
        m_chosen.insert(item.id, kept);
    emit changed();
}

QString ReturnDialogModel::reason() const {
    return toName(m_reason);
}

void ReturnDialogModel::setReason(const QString& reason) {
    const std::optional<ReturnReason> chosen = returnReasonFromName(reason);
    // A name that matches no reason is ignored, and choosing the current one does not mark the
    // dialog as edited.
    if (!chosen || *chosen == m_reason)
        return;
    m_marked = true;
    m_reason = *chosen;
    emit changed();
}

void ReturnDialogModel::setNotesText(const QString& text) {
    if (text == m_notesText)
        return;
    m_notesText = text;
    emit changed();
}

double ReturnDialogModel::total() const {
    // Worked out again at each read from the current quantities, so there is no stored refund to
    // keep in step.
    return m_sale ? refundTotal(m_sale->sale.total, m_lines, m_chosen) : 0.0;
}

bool ReturnDialogModel::dirty() const {
    // The two texts count by their content, so typing and then erasing leaves the dialog unedited;
    // the other choices set the mark, and undoing them does not lift it.
    return m_marked || !m_searchText.isEmpty() || !m_notesText.isEmpty();
}

void ReturnDialogModel::confirm() {
    if (!m_sale || !m_services)
        return;
    const AppLocalizations& texts = currentL10n();
    // Checked before the user, so with both missing the message is about the items. Neither
    // failure has touched m_submitting yet.
    if (returnItemInputs(m_lines, m_chosen).empty()) {
        emit failed(texts.sSeleccionaAlMenosUnArticuloParaDevolver());
        return;
    }
    const std::optional<UserViewModel> user = m_services->auth().userNow();
    if (!user) {
        emit failed(texts.sNoHayUsuarioAutenticado());
        return;
    }
    // Set before the coroutine starts, so the dialog already shows as busy if the write finishes
    // at once.
    m_submitting = true;
    emit changed();
    spawn(submit(this, m_sale->sale.id, user->id));
}

QCoro::Task<> ReturnDialogModel::submit(QPointer<ReturnDialogModel> self, QString saleId, QString userId) {
    const QString trimmed = self->m_notesText.trimmed();
    // The whole request is put together before the first wait, so later edits in the dialog do not
    // reach it. Notes of blanks alone are stored as none.
    NewReturn request{.saleId = std::move(saleId),
                      .items = returnItemInputs(self->m_lines, self->m_chosen),
                      .reason = self->m_reason,
                      .notes = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed),
                      .userId = std::move(userId)};
    // Off a client the capture runs in the return's own transaction, so a failing capture fails the return;
    // a client's remote repository runs none, the server capturing what its command wrote.
    ResultReport<QString> report = [&interceptor = self->m_services->interceptor()](const QString& id) {
        return interceptor.syncSaleReturn(id);
    };
    const std::shared_ptr<ReturnRepository> repository = self->m_services->repositories().returnRepository();
    std::optional<QString> failure;
    try {
        QCoro::Task<QString> creating = repository->createReturn(std::move(request), std::move(report));
        co_await std::move(creating);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // Closing the dialog does not undo the write; its outcome is simply not reported.
    if (!self)
        co_return;
    self->m_submitting = false;
    const AppLocalizations& texts = currentL10n();
    // Sale, quantities, reason and notes are left as they were, so confirm() can be called again.
    if (failure) {
        emit self->changed();
        emit self->failed(texts.sErrorAlRegistrarDevolucionE(*failure));
        co_return;
    }
    // Emptied before succeeded() is emitted, so dirty() is already false when a handler closes the
    // dialog. The sale and its quantities stay until the next start().
    self->m_marked = false;
    self->m_notesText.clear();
    self->m_searchText.clear();
    emit self->changed();
    emit self->succeeded(texts.sDevolucionRegistradaCorrectamente());
}

} // namespace brixo
