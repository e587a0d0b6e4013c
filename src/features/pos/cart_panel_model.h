#pragma once

#include "core/session/session_services.h"
#include "data/providers/currency_state.h"
#include "features/cart/active_cart_comandas_model.h"
#include "features/cart/cart_notifier.h"
#include "features/cart/cart_view_models.h"
#include "features/pos/cart_panel_lines_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The shown cart as the cart panel reads it, and the panel's requests handed to the cart notifier
// without waiting for them (a send-strategy choice answers through sendStrategyAnswered). It holds no
// data of its own: every figure is the notifier's shown cart. Without a notifier it shows an empty cart
// and asks nothing.
class CartPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::CartNotifier* cart READ cart WRITE setCart NOTIFY cartChanged)
    Q_PROPERTY(
        brixo::ActiveCartComandasModel* comandas READ comandas WRITE setComandas NOTIFY comandasChanged)
    Q_PROPERTY(brixo::AuthSession* session READ session WRITE setSession NOTIFY sessionChanged)
    // The footer waits for the currency list (its contents are not used here).
    Q_PROPERTY(brixo::CurrencyState* currencies READ currencies WRITE setCurrencies NOTIFY currenciesChanged)
    Q_PROPERTY(CurrencyStatus currencyStatus READ currencyStatus NOTIFY currenciesChanged)
    Q_PROPERTY(brixo::CartPanelLinesModel* lines READ lines CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY changed)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString discountType READ discountType NOTIFY changed)
    Q_PROPERTY(double discountValue READ discountValue NOTIFY changed)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(double totalDiscount READ totalDiscount NOTIFY changed)
    // {taxId, name, rate, amount} per active tax, also at 0.
    Q_PROPERTY(QVariantList taxRows READ taxRows NOTIFY changed)
    Q_PROPERTY(double grandTotal READ grandTotal NOTIFY changed)
    // Every line as its send-strategy control reads it; changes only when one of those fields does.
    Q_PROPERTY(QVariantList strategyLines READ strategyLines NOTIFY strategyLinesChanged)
    // Only admins, managers and cashiers print a pre-sale.
    Q_PROPERTY(bool canPrintPreSale READ canPrintPreSale NOTIFY sessionChanged)

public:
    enum CurrencyStatus { CurrenciesLoading, CurrenciesReady, CurrenciesFailed };
    Q_ENUM(CurrencyStatus)

    explicit CartPanelModel(QObject* parent = nullptr);

    [[nodiscard]] CartNotifier* cart() const { return m_cart; }
    void setCart(CartNotifier* cart);
    [[nodiscard]] ActiveCartComandasModel* comandas() const { return m_comandas; }
    void setComandas(ActiveCartComandasModel* comandas);
    [[nodiscard]] AuthSession* session() const { return m_session; }
    void setSession(AuthSession* session);
    [[nodiscard]] CurrencyState* currencies() const { return m_currencies; }
    void setCurrencies(CurrencyState* currencies);
    // Loading while no currency list is given.
    [[nodiscard]] CurrencyStatus currencyStatus() const;
    [[nodiscard]] CartPanelLinesModel* lines() { return &m_lines; }

    [[nodiscard]] const CartInstanceViewModel& shown() const { return m_shown; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool hasCustomer() const;
    [[nodiscard]] int lineCount() const { return m_shown.lineCount(); }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString discountType() const { return m_shown.discountTypeName(); }
    [[nodiscard]] double discountValue() const { return m_shown.discountValue; }
    [[nodiscard]] double subtotal() const { return m_shown.cartSubtotal(); }
    [[nodiscard]] double totalDiscount() const { return m_shown.totalDiscount(); }
    [[nodiscard]] QVariantList taxRows() const { return m_shown.taxList(); }
    [[nodiscard]] double grandTotal() const { return m_shown.grandTotal(); }
    [[nodiscard]] QVariantList strategyLines() const { return m_strategyLines; }
    [[nodiscard]] bool canPrintPreSale() const;

    // Minus: one unit leaves the line (the last one removes it).
    Q_INVOKABLE void removeProduct(const QString& productId);
    // Plus: always asks for one more unit; the reservation decides whether there is one.
    Q_INVOKABLE void addProduct(const QString& productId);
    Q_INVOKABLE void clearCart();
    Q_INVOKABLE void selectCustomer(const QString& customerId, const QString& customerName);
    Q_INVOKABLE void clearCustomer();
    // typeName "percentage" or "fixed"; another name asks nothing.
    Q_INVOKABLE void applyDiscount(const QString& typeName, double value);
    Q_INVOKABLE void clearDiscount();
    // strategy "notSent", "immediate" or "afterProductReady" with the awaited line's product id.
    Q_INVOKABLE void setSendStrategy(const QString& productId, const QString& strategy,
                                     const QString& dependsOnProductId);
    // A null or undefined note removes it.
    Q_INVOKABLE void setNotes(const QString& productId, const QVariant& note);

signals:
    void cartChanged();
    void comandasChanged();
    void sessionChanged();
    void currenciesChanged();
    void changed();
    void strategyLinesChanged();
    // The notifier's answer to a send-strategy choice; false when refused or the line is gone.
    void sendStrategyAnswered(const QString& productId, bool accepted);

private:
    void follow();
    void followComandas();
    // The line's product as the shown cart holds it, or none.
    [[nodiscard]] std::optional<ProductViewModel> productOf(const QString& productId) const;
    QCoro::Task<> answerSendStrategy(QString productId, QCoro::Task<bool> change);

    QPointer<CartNotifier> m_cart;
    QPointer<ActiveCartComandasModel> m_comandas;
    QPointer<AuthSession> m_session;
    QPointer<CurrencyState> m_currencies;
    CartPanelLinesModel m_lines;
    CartInstanceViewModel m_shown;
    QVariantList m_strategyLines;
};

} // namespace brixo
