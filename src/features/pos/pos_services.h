#pragma once

#include "features/pos/pos_layout.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuthSession;
class PosCartPort;
class RepositoryProviders;
class TicketPrinter;

// The placeholder cart (no id) and the only open cart offer no remove action: removing either would do
// nothing after its confirmation.
[[nodiscard]] bool canRemoveCartTab(const QString& cartId, int cartCount);

// What the counter screen reaches for the run of the application: the carts, the sale and product
// repositories the sale ticket reads, the ticket printer and the signed-in user. The cart actions of the
// tabs and the catalogue start here and are not waited for.
class PosServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(bool canPrintPreSale READ canPrintPreSale NOTIFY userChanged)

public:
    PosServices(PosCartPort& cart, RepositoryProviders& repositories, AuthSession& auth,
                TicketPrinter& printer, QObject* parent = nullptr);

    [[nodiscard]] PosCartPort& cart() const { return m_cart; }
    [[nodiscard]] RepositoryProviders& repositories() const { return m_repositories; }
    [[nodiscard]] AuthSession& auth() const { return m_auth; }
    [[nodiscard]] TicketPrinter& printer() const { return m_printer; }

    // Admins, managers and cashiers print pre-sales.
    [[nodiscard]] bool canPrintPreSale() const;

    Q_INVOKABLE [[nodiscard]] brixo::PosLayout layoutFor(double width) const { return posLayout(width); }
    Q_INVOKABLE [[nodiscard]] bool canRemoveTab(const QString& cartId, int cartCount) const {
        return canRemoveCartTab(cartId, cartCount);
    }
    Q_INVOKABLE void selectTab(const QString& cartId);
    Q_INVOKABLE void removeTab(const QString& cartId);
    Q_INVOKABLE void addTab(const QString& name);
    Q_INVOKABLE void addProduct(QObject* search, int row);

signals:
    void userChanged();

private:
    PosCartPort& m_cart;
    RepositoryProviders& m_repositories;
    AuthSession& m_auth;
    TicketPrinter& m_printer;
};

} // namespace brixo
