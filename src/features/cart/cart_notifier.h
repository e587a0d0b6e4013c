#pragma once

#include "core/session/working_turn_view_model.h"
#include "data/enums/comanda_status.h"
#include "data/records/comanda.h"
#include "features/cart/cart_view_models.h"
#include "features/cart/operation_queue.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace brixo {

class AppException;
class AreasRepository;
class AuditService;
class AuthSession;
class CartRepository;
class ComandaService;
class ComandasRepository;
class CustomerRepository;
class NotificationCenter;
class OperationModeHolder;
class PreSaleRepository;
class ProductRepository;
class SalesRepository;
class SyncInterceptor;
class TaxState;
class WorkingTurnRepository;
class WorkingTurnSource;
struct CartWithItems;
struct UserViewModel;

// The repositories of the PC's current mode that the carts work through (never the DAOs).
struct CartRepositories {
    std::shared_ptr<CartRepository> carts;
    std::shared_ptr<PreSaleRepository> preSales;
    std::shared_ptr<ProductRepository> products;
    std::shared_ptr<ComandasRepository> comandas;
    std::shared_ptr<CustomerRepository> customers;
    std::shared_ptr<AreasRepository> areas;
    std::shared_ptr<SalesRepository> sales;
    std::shared_ptr<WorkingTurnRepository> workingTurns;
};

// What the cart notifier reads and reports through; owned by the application scope.
struct CartServices {
    // Asked anew at every step, so a mode change between two steps is followed.
    std::function<CartRepositories()> repositories;
    AuthSession& auth;
    WorkingTurnSource& turns;
    TaxState& taxes;
    const OperationModeHolder& mode;
    SyncInterceptor& interceptor;
    AuditService& audit;
    ComandaService& comandas;
    NotificationCenter& notifications;
};

// The carts of the signed-in user at the counter, and the only writer of them. Operations are tasks that
// run one at a time in call order (the payment joins the same queue); each change is applied to the state
// current when it is set, matched by cart id and product id. Refusals are notified, not thrown; a call
// that breaks an operation's preconditions fails to the caller. Writes are reported in the write's own
// transaction, except on a client PC, where the server records the commands.
//
// The state is built again on sign-in and sign-out, mode changes, changes of the active taxes and (client)
// replica changes of carts, cart lines, pre-sales, comandas and comanda items; a build whose inputs changed
// while it ran is dropped. A chosen customer survives rebuilds until it is cleared or its cart emptied or
// removed.
class CartNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(brixo::CartStateViewModel state READ stateForQml NOTIFY stateChanged)
    Q_PROPERTY(double total READ total NOTIFY stateChanged)

public:
    enum class Status { loading, data, error };

    explicit CartNotifier(CartServices services, QObject* parent = nullptr);
    ~CartNotifier() override;

    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] bool loading() const { return m_status == Status::loading; }
    [[nodiscard]] bool hasData() const { return m_data.has_value(); }
    [[nodiscard]] QString error() const { return m_error; }
    // The last built state; kept while a rebuild runs.
    [[nodiscard]] const std::optional<CartStateViewModel>& data() const { return m_data; }
    [[nodiscard]] CartStateViewModel stateForQml() const { return m_data.value_or(CartStateViewModel{}); }
    // The shown cart's grand total, or 0 without data.
    [[nodiscard]] double total() const;
    // The operation queue, which the payment joins.
    [[nodiscard]] OperationQueue& queue() { return m_queue; }

    // --- Carts ---
    [[nodiscard]] QCoro::Task<> addInstance(QString name);
    // Matched by id in the current state; an id not there is ignored.
    [[nodiscard]] QCoro::Task<> switchInstance(CartInstanceViewModel cart);
    // Matched by id; refused (sNoSePuedeEliminarUnProductoQueYa) while a comanda of its pre-sale started.
    [[nodiscard]] QCoro::Task<> removeInstance(CartInstanceViewModel cart);

    // --- Lines, discounts and the customer of the shown cart ---
    // Whether the unit was reserved and added.
    [[nodiscard]] QCoro::Task<bool> addToCart(ProductViewModel product);
    // False when refused.
    [[nodiscard]] QCoro::Task<bool> removeFromCart(ProductViewModel product);
    // False when refused (a comanda of the pre-sale has started).
    [[nodiscard]] QCoro::Task<bool> clearCart();
    // False when refused or without a line.
    [[nodiscard]] QCoro::Task<bool> setItemNotes(ProductViewModel product, std::optional<QString> note);
    [[nodiscard]] QCoro::Task<> applyGlobalDiscount(DiscountType kind, double value);
    [[nodiscard]] QCoro::Task<> clearGlobalDiscount();
    [[nodiscard]] QCoro::Task<> selectCustomer(QString customerId, QString customerName);
    [[nodiscard]] QCoro::Task<> clearSelectedCustomer();
    [[nodiscard]] QCoro::Task<> cancelUnstartedComandasForInstance(CartInstanceViewModel cart);
    // Memory only, at once: every line of the product in every cart takes the snapshot.
    void refreshProductInCart(const ProductViewModel& product);
    // Memory only, at once: every line whose product had the area loses it.
    void clearAreaForCartItems(const QString& areaId);

    // --- Send strategies ---
    // False when refused or no comanda could be made; then the previous strategy and dependency stay.
    [[nodiscard]] QCoro::Task<bool> setSendStrategy(ProductViewModel product, SendStrategy strategy,
                                                    std::optional<ProductViewModel> dependsOn = std::nullopt);

    // --- Payment ---
    // Turns the shown cart into a sale; the sale id once the checkout committed, absent when refused, failed
    // or another payment is queued or running (tested at call time, before the queue).
    [[nodiscard]] QCoro::Task<std::optional<QString>> processPayment(std::optional<QString> currencyId,
                                                                     std::optional<QString> customerId,
                                                                     std::optional<QString> evidence,
                                                                     QString paymentMethod, double amountPaid,
                                                                     double change, double exchangeRate);
    [[nodiscard]] bool paymentInProgress() const { return m_paymentInProgress; }
    // What the payment dialog collected, as processPayment takes it.
    struct PaymentRequest {
        std::optional<QString> currencyId;
        std::optional<QString> customerId;
        std::optional<QString> evidence;
        QString paymentMethod;
        double amountPaid = 0.0;
        double change = 0.0;
        double exchangeRate = 1.0;
    };

public slots:
    // Builds the state again (mode changes land here).
    void rebuild();
    // A client's replica applied changes of these entity types.
    void replicaChanged(const QStringList& entityTypes);

signals:
    void stateChanged();

private:
    struct ChosenCustomer {
        QString id;
        QString name;
    };

    // --- Build and carts (cart_notifier.cpp) ---
    QCoro::Task<> runBuild(quint64 generation);
    QCoro::Task<CartStateViewModel> build(const UserViewModel& user, const QList<Tax>& taxes);
    QCoro::Task<CartInstanceViewModel> buildCart(const CartRepositories& repositories, CartWithItems stored,
                                                 const QList<Tax>& taxes);
    QCoro::Task<QList<Tax>> firstActiveTaxes();
    void taxesMayHaveChanged();
    QCoro::Task<> doAddInstance(QString name);
    QCoro::Task<> doSwitchInstance(QString cartId);
    QCoro::Task<> doRemoveInstance(QString cartId);
    // Whether every pendiente and bloqueado comanda of the pre-sale was cancelled.
    QCoro::Task<bool> cancelUnstartedComandas(QString preSaleId, QString reason);

    // --- Shared helpers (cart_notifier.cpp) ---
    [[nodiscard]] const CartStateViewModel& requireState() const;
    QCoro::Task<UserViewModel> requireUser();
    // The shown cart as it is now.
    [[nodiscard]] const CartInstanceViewModel& activeInstance() const;
    [[nodiscard]] bool shouldSync() const;
    void setData(CartStateViewModel state);
    // change(cart) on the cart of that id in the current state; nothing when it is gone.
    void updateCart(const QString& cartId, const std::function<void(CartInstanceViewModel&)>& change);
    // change(line) on the product's line of that cart in the current state; nothing when it is gone.
    void updateLine(const QString& cartId, const QString& productId,
                    const std::function<void(CartItemViewModel&)>& change);
    QCoro::Task<> logCartAction(QString cartId, QString details);
    void notify(const AppException& exception);
    void notifyFailure(const QString& text);
    [[nodiscard]] CartRepositories repositories() const { return m_services.repositories(); }

    // --- Lines and stock (cart_lines.cpp) ---
    QCoro::Task<bool> doAddToCart(ProductViewModel product);
    QCoro::Task<bool> doRemoveFromCart(ProductViewModel product);
    QCoro::Task<bool> doClearCart();
    QCoro::Task<bool> doSetItemNotes(ProductViewModel product, std::optional<QString> note);
    QCoro::Task<> doApplyGlobalDiscount(DiscountType kind, double value);
    QCoro::Task<> writeCartDiscount(QString cartId, std::optional<DiscountType> kind, double value,
                                    QString details);
    QCoro::Task<> doSelectCustomer(QString customerId, QString customerName);
    QCoro::Task<> doClearSelectedCustomer();
    QCoro::Task<> copyNoteToComandas(QString productId, std::optional<QString> note, qint64 quantity,
                                     std::vector<Comanda> comandas);

    // --- Send strategies and comandas (cart_comandas.cpp) ---
    QCoro::Task<bool> doSetSendStrategy(ProductViewModel product, SendStrategy strategy,
                                        std::optional<ProductViewModel> dependsOn);
    QCoro::Task<> writeSendStrategy(QString cartId, QString productId, SendStrategy strategy,
                                    std::optional<QString> dependsOnProductId);
    // Whether the product's unstarted comandas have the status (a new one is made when it has none).
    QCoro::Task<bool> ensureComandaForProduct(QString productId, ComandaStatus status,
                                              std::optional<QString> dependsOnProductId);
    QCoro::Task<bool> createComandaForProduct(QString preSaleId, QString productId, ComandaStatus status,
                                              std::optional<QString> dependsOnProductId);
    // False when a comanda of the product has started or a cancellation failed.
    QCoro::Task<bool> cancelComandaForProduct(QString productId);
    QCoro::Task<bool> hasStartedComandaForProduct(QString productId);
    QCoro::Task<bool> hasStartedComanda(QString preSaleId);
    [[nodiscard]] bool wouldCreateDependencyCycle(const QString& productId, const QString& dependsOnId) const;
    QCoro::Task<> releaseIfParentResolved(QString preSaleId, QString productId);
    // The bloqueado comandas that waited for the product become pendiente when its last unit left.
    QCoro::Task<> releaseDependentsOfRemovedProduct(QString preSaleId, QString productId);
    // A bloqueado comanda becomes pendiente; a failure is only logged.
    QCoro::Task<> releaseComanda(QString comandaId);
    QCoro::Task<> syncComandaItemQuantity(QString productId, qint64 quantity);

    // --- Payment (cart_payment.cpp) ---
    QCoro::Task<std::optional<QString>> doProcessPayment(PaymentRequest request);
    // Whether the payment was refused (the refusal notified).
    QCoro::Task<bool> paymentRefused(const CartInstanceViewModel& cart,
                                     const std::optional<WorkingTurnViewModel>& turn);
    QCoro::Task<bool> stockIsShort(const CartInstanceViewModel& cart);
    // The steps after the committed checkout of the cart as it was paid.
    QCoro::Task<> finishPaidSale(CartInstanceViewModel cart, QString turnId, QString nextPreSaleId);
    QCoro::Task<> sendRemainingLines(const CartInstanceViewModel& cart);
    // Bloqueado comandas of the pre-sale whose product has no comanda there would wait forever.
    QCoro::Task<> releaseOrphanedBlockedComandas(QString preSaleId);
    QCoro::Task<> reportPaidSale(QString turnId, QString paidPreSaleId, QString nextPreSaleId);
    // The paid cart, emptied, on its next pre-sale, without the last customer and discount.
    QCoro::Task<> startNextSale(CartInstanceViewModel paid, QString nextPreSaleId);

    CartServices m_services;
    OperationQueue m_queue;
    Status m_status = Status::loading;
    std::optional<CartStateViewModel> m_data;
    QString m_error;
    // Bumped by every build request; a build that finishes behind a newer request is dropped.
    quint64 m_buildGeneration = 0;
    // A build resumed after its notifier went (a scope closed mid-build) stops before touching anything.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<QList<Tax>> m_builtTaxes;
    // The active taxes delivered their first value.
    bool m_activeTaxesSeen = false;
    // By cart id, until cleared, or the cart is emptied or removed.
    QHash<QString, ChosenCustomer> m_customers;
    // From the call of a payment until it ends in any way.
    bool m_paymentInProgress = false;
};

} // namespace brixo
