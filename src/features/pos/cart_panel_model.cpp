/*
 * Mirrors the notifier's active cart into a snapshot for QML and turns the panel's requests into
 * spawned coroutines. Each state change of the notifier runs follow, which replaces the snapshot,
 * feeds the line model, rebuilds the strategy list and the locks, and announces the result last.
 * Requests name a line by product id, which productOf looks up in that snapshot, so a request for
 * a line no longer shown never reaches the notifier. A change in the comandas recomputes the locks
 * alone.
 */
#include "features/pos/cart_panel_model.h"

#include "core/services/task_spawner.h"
#include "features/pos/cart_tab_rules.h"
#include "features/pos/send_strategy_options.h"
#include "features/pos/ticket_printer.h"

namespace brixo {
namespace {

// The panel starts operations and leaves their outcome to the notifier, which reports refusals itself.
QCoro::Task<> unanswered(QCoro::Task<bool> operation) {
    // The bool is dropped here, but an exception from the operation still passes into the returned
    // task.
    co_await std::move(operation);
}

// Reduces each comanda to its status and product ids, the form fireTimeLocked takes. A comanda
// without items still gets an entry, with an empty id list.
QList<StrategyComanda> strategyComandas(const std::vector<ComandaWithItems>& comandas) {
    QList<StrategyComanda> result;
    for (const ComandaWithItems& comanda : comandas) {
        StrategyComanda entry{comanda.comanda.status, {}};
        for (const auto& [item, product] : comanda.items)
            entry.productIds.append(item.productId);
        result.append(std::move(entry));
    }
    return result;
}

} // namespace

CartPanelModel::CartPanelModel(QObject* parent)
    : QObject(parent) {}

void CartPanelModel::setCart(CartNotifier* cart) {
    if (m_cart == cart)
        return;
    // Without this, a replaced notifier that is still alive would keep calling follow.
    if (m_cart)
        disconnect(m_cart, nullptr, this, nullptr);
    m_cart = cart;
    if (m_cart)
        connect(m_cart, &CartNotifier::stateChanged, this, &CartPanelModel::follow);
    emit cartChanged();
    // State the notifier already holds raises no signal on connecting, so it is read at once. With
    // a null cart this empties the snapshot.
    follow();
}

void CartPanelModel::setComandas(ActiveCartComandasModel* comandas) {
    if (m_comandas == comandas)
        return;
    if (m_comandas)
        disconnect(m_comandas, nullptr, this, nullptr);
    m_comandas = comandas;
    if (m_comandas) {
        // The locks depend on which comandas exist as well as on their status and items, so all
        // four signals lead to the same full recomputation.
        connect(m_comandas, &QAbstractItemModel::modelReset, this, &CartPanelModel::followComandas);
        connect(m_comandas, &QAbstractItemModel::rowsInserted, this, &CartPanelModel::followComandas);
        connect(m_comandas, &QAbstractItemModel::rowsRemoved, this, &CartPanelModel::followComandas);
        connect(m_comandas, &QAbstractItemModel::dataChanged, this, &CartPanelModel::followComandas);
    }
    emit comandasChanged();
    followComandas();
}

void CartPanelModel::setSession(AuthSession* session) {
    if (m_session == session)
        return;
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    // canPrintPreSale notifies through sessionChanged, so a new user in the same session object
    // has to raise it too.
    if (m_session)
        connect(m_session, &AuthSession::userChanged, this, &CartPanelModel::sessionChanged);
    emit sessionChanged();
}

void CartPanelModel::setCurrencies(CurrencyState* currencies) {
    if (m_currencies == currencies)
        return;
    if (m_currencies)
        disconnect(m_currencies, nullptr, this, nullptr);
    m_currencies = currencies;
    if (m_currencies) {
        // Connected before the list is read below, so that a change raised during that first read
        // is not missed. The status property notifies through the same signal.
        connect(m_currencies, &CurrencyState::currenciesChanged, this, &CartPanelModel::currenciesChanged);
        // Reading the list starts it.
        static_cast<void>(m_currencies->currencies());
    }
    emit currenciesChanged();
}

CartPanelModel::CurrencyStatus CartPanelModel::currencyStatus() const {
    if (!m_currencies)
        return CurrenciesLoading;
    // The error is tested before loaded, so a list that is loaded but carries an error counts as
    // failed.
    if (!m_currencies->error().isEmpty())
        return CurrenciesFailed;
    return m_currencies->loaded() ? CurrenciesReady : CurrenciesLoading;
}

QString CartPanelModel::title() const {
    return hasCustomer() ? m_shown.selectedCustomerNameText() : m_shown.name;
}

bool CartPanelModel::hasCustomer() const {
    // Both texts are needed: an id without a name would leave the title blank, so title then falls
    // back to the cart's name.
    return !m_shown.selectedCustomerIdText().isEmpty() && !m_shown.selectedCustomerNameText().isEmpty();
}

QString CartPanelModel::countText() const {
    return productCountText(lineCount());
}

bool CartPanelModel::canPrintPreSale() const {
    if (!m_session)
        return false;
    const std::optional<UserViewModel> user = m_session->userNow();
    // The qualifier is needed because this method hides the free function of the same name. A
    // session without a user passes no role and lets that rule decide.
    return brixo::canPrintPreSale(user ? std::optional(user->role) : std::nullopt);
}

void CartPanelModel::removeProduct(const QString& productId) {
    // productOf finds a product only while m_cart is set, so m_cart needs no null test of its own
    // here.
    if (std::optional<ProductViewModel> product = productOf(productId))
        spawn(unanswered(m_cart->removeFromCart(std::move(*product))));
}

void CartPanelModel::addProduct(const QString& productId) {
    if (std::optional<ProductViewModel> product = productOf(productId))
        spawn(unanswered(m_cart->addToCart(std::move(*product))));
}

void CartPanelModel::clearCart() {
    if (m_cart)
        spawn(unanswered(m_cart->clearCart()));
}

void CartPanelModel::selectCustomer(const QString& customerId, const QString& customerName) {
    if (m_cart)
        spawn(m_cart->selectCustomer(customerId, customerName));
}

void CartPanelModel::clearCustomer() {
    if (m_cart)
        spawn(m_cart->clearSelectedCustomer());
}

void CartPanelModel::applyDiscount(const QString& typeName, double value) {
    const std::optional<DiscountType> kind = discountTypeFromName(typeName);
    if (m_cart && kind)
        spawn(m_cart->applyGlobalDiscount(*kind, value));
}

void CartPanelModel::clearDiscount() {
    if (m_cart)
        spawn(m_cart->clearGlobalDiscount());
}

void CartPanelModel::setSendStrategy(const QString& productId, const QString& strategy,
                                     const QString& dependsOnProductId) {
    std::optional<ProductViewModel> product = productOf(productId);
    const std::optional<SendStrategy> chosen = sendStrategyFromName(strategy);
    std::optional<ProductViewModel> awaited;
    // Looked up for this strategy alone: a dependsOnProductId sent along with another one is
    // ignored.
    if (chosen == SendStrategy::afterProductReady)
        awaited = productOf(dependsOnProductId);
    // An unreadable strategy name also counts as complete here, since an empty optional differs
    // from afterProductReady; the next condition therefore tests chosen separately.
    const bool complete = chosen != SendStrategy::afterProductReady || awaited;
    if (!product || !chosen || !complete) {
        // Answered before the call returns, so a control waiting for its answer gets one even when
        // the notifier is never asked.
        emit sendStrategyAnswered(productId, false);
        return;
    }
    spawn(answerSendStrategy(productId,
                             m_cart->setSendStrategy(std::move(*product), *chosen, std::move(awaited))));
}

void CartPanelModel::setNotes(const QString& productId, const QVariant& note) {
    std::optional<ProductViewModel> product = productOf(productId);
    if (!product)
        return;
    // An empty but non-null string is not a removal: it is passed on as empty text.
    const std::optional<QString> text = note.isNull() ? std::nullopt : std::optional(note.toString());
    spawn(unanswered(m_cart->setItemNotes(std::move(*product), text)));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle once it suspends.
QCoro::Task<> CartPanelModel::answerSendStrategy(QString productId, QCoro::Task<bool> change) {
    // The panel may be destroyed while the change is pending, so after the co_await it is reached
    // only through this pointer.
    QPointer<CartPanelModel> self(this);
    bool accepted = false;
    try {
        accepted = co_await std::move(change);
    } catch (...) {
        // A failure is answered like a refusal, then rethrown so that whoever holds the task still
        // sees it.
        if (self)
            emit self->sendStrategyAnswered(productId, false);
        throw;
    }
    if (self)
        emit self->sendStrategyAnswered(productId, accepted);
}

void CartPanelModel::follow() {
    CartInstanceViewModel shown;
    // Without a notifier or before its data arrives, the default instance stands for the empty
    // cart.
    if (m_cart && m_cart->data())
        shown = m_cart->data()->activeInstance();
    // An equal cart stops here, so notifier changes that leave the shown cart alone reach neither
    // the line model nor QML.
    if (shown == m_shown)
        return;
    m_shown = std::move(shown);
    m_lines.setLines(m_shown.items);
    QVariantList strategyLines;
    for (const CartItemViewModel& line : m_shown.items)
        strategyLines.append(strategyLineMap(line));
    // Compared apart from the cart: going from 2 to 3 units changes m_shown but none of the
    // strategy fields, so the strategy controls are not told.
    if (strategyLines != m_strategyLines) {
        m_strategyLines = std::move(strategyLines);
        emit strategyLinesChanged();
    }
    // Runs after m_shown is replaced, because the locks are computed for its lines, and before
    // changed, so that its handlers find the line model up to date.
    followComandas();
    emit changed();
}

void CartPanelModel::followComandas() {
    const QList<StrategyComanda> comandas =
        m_comandas ? strategyComandas(m_comandas->comandas()) : QList<StrategyComanda>();
    QSet<QString> locked;
    for (const CartItemViewModel& line : m_shown.items)
        if (fireTimeLocked(line.productId(), comandas))
            locked.insert(line.productId());
    // The whole set is handed over each time, so a product that is no longer locked drops out by
    // its absence.
    m_lines.setLockedProducts(locked);
}

// Returns a copy, which callers can move into an operation without emptying the snapshot's line.
std::optional<ProductViewModel> CartPanelModel::productOf(const QString& productId) const {
    const CartItemViewModel* line = m_cart ? m_shown.lineOf(productId) : nullptr;
    return line ? std::optional(line->product) : std::nullopt;
}

} // namespace brixo
