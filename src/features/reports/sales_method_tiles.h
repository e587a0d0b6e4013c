#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class PaymentMethodStreams;

// The sales tab's payment-method figures: one tile and one donut section per key of the sales report's
// totals by method, each with its method's look. Methods still loading, or failing, count as none.
class SalesMethodTiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/payment_methods/payment_method_streams.h")
    Q_PROPERTY(brixo::PaymentMethodStreams* methods READ methods WRITE setMethods NOTIFY methodsChanged)
    Q_PROPERTY(QVariantMap byMethod READ byMethod WRITE setByMethod NOTIFY byMethodChanged)
    // {label, amount, value, iconCode (0: the generic icon), color} per key.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY looksChanged)
    // {label, amount, color} per key, for the donut.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY looksChanged)

public:
    using QObject::QObject;

    [[nodiscard]] PaymentMethodStreams* methods() const;
    void setMethods(PaymentMethodStreams* methods);
    [[nodiscard]] QVariantMap byMethod() const { return m_byMethod; }
    void setByMethod(const QVariantMap& byMethod);
    [[nodiscard]] QVariantList tiles() const { return m_tiles; }
    [[nodiscard]] QVariantList sections() const { return m_sections; }

signals:
    void methodsChanged();
    void byMethodChanged();
    void looksChanged();

private:
    void rebuild();

    QPointer<PaymentMethodStreams> m_methods;
    QVariantMap m_byMethod;
    QVariantList m_tiles;
    QVariantList m_sections;
};

} // namespace brixo
