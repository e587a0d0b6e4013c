#pragma once

#include "features/dashboard/dashboard_providers.h"
#include "features/payment_methods/payment_method_streams.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// What the dashboard shows, from its feeds: they watch only while `active` (the dashboard tab is the one
// shown) and keep their last values meanwhile.
class DashboardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::DashboardProviders* providers READ providers WRITE setProviders NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::PaymentMethodStreams* paymentMethods READ paymentMethods WRITE setPaymentMethods NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The key figures: loading, the error of today's figures or of the methods, and the cards.
    Q_PROPERTY(bool kpisLoading READ kpisLoading NOTIFY kpisChanged)
    Q_PROPERTY(QString kpisError READ kpisError NOTIFY kpisChanged)
    Q_PROPERTY(QString methodsError READ methodsError NOTIFY kpisChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY kpisChanged)
    Q_PROPERTY(QVariantList salesHistory READ salesHistory NOTIFY historiesChanged)
    Q_PROPERTY(QVariantMap methodHistories READ methodHistories NOTIFY historiesChanged)
    Q_PROPERTY(bool alertsShown READ alertsShown NOTIFY alertsChanged)
    Q_PROPERTY(QVariantList alerts READ alerts NOTIFY alertsChanged)
    Q_PROPERTY(bool topLoading READ topLoading NOTIFY topChanged)
    Q_PROPERTY(QString topError READ topError NOTIFY topChanged)
    Q_PROPERTY(QVariantList topProducts READ topProducts NOTIFY topChanged)

public:
    explicit DashboardModel(QObject* parent = nullptr);
    ~DashboardModel() override;

    [[nodiscard]] DashboardProviders* providers() const { return m_providers; }
    void setProviders(DashboardProviders* providers);
    [[nodiscard]] PaymentMethodStreams* paymentMethods() const { return m_paymentMethods; }
    void setPaymentMethods(PaymentMethodStreams* methods);
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);

    [[nodiscard]] bool kpisLoading() const;
    [[nodiscard]] QString kpisError() const;
    [[nodiscard]] QString methodsError() const;
    // The total card, then one per payment method in the list's order: {id, title, amount, value, infoText,
    // iconCode, colorValue}; the total card has an empty id.
    [[nodiscard]] QVariantList cards() const;
    [[nodiscard]] QVariantList salesHistory() const;
    // Each listed payment method's history by its id: {date, total} per day with its sales.
    [[nodiscard]] QVariantMap methodHistories() const;
    [[nodiscard]] bool alertsShown() const;
    [[nodiscard]] QVariantList alerts() const;
    [[nodiscard]] bool topLoading() const;
    [[nodiscard]] QString topError() const;
    [[nodiscard]] QVariantList topProducts() const;

    // The images of a row as shown sources.
    [[nodiscard]] static QVariantList imageSources(const QList<QByteArray>& images);

signals:
    void dependenciesChanged();
    void activeChanged();
    void kpisChanged();
    void historiesChanged();
    void alertsChanged();
    void topChanged();

private:
    [[nodiscard]] std::vector<ReportFeed*> mainFeeds() const;
    void connectFeeds();
    void holdFeeds(bool hold);
    void followMethods();

    QPointer<DashboardProviders> m_providers;
    QPointer<PaymentMethodStreams> m_paymentMethods;
    bool m_active = false;
    bool m_holding = false;
    QSet<QString> m_heldHistories;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace brixo
