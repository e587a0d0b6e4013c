#pragma once

#include "data/records/server_rows.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

class PurchaseServices;
class RepositoryProviders;

// The item names of the purchase lines by id: every ingredient's, then every product's; nothing once the
// reader is gone.
[[nodiscard]] QCoro::Task<QHash<QString, QString>> readStockItemNameMap(RepositoryProviders& repositories,
                                                                        QPointer<QObject> reader);

// "Detalle de Compra": one purchase and its lines as they were read when the dialog opened (it does not
// follow later changes), or the text of why they could not be shown.
class PurchaseDetailModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/purchases/purchase_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::PurchaseServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Loaded without an error and the signed-in user is an admin or manager, read at the load.
    Q_PROPERTY(bool canChange READ canChange NOTIFY changed)
    Q_PROPERTY(QString purchaseId READ purchaseId NOTIFY changed)
    Q_PROPERTY(QString createdAtText READ createdAtText NOTIFY changed)
    // Empty without notes: the dialog then has no "Notas" row.
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(QString itemsTitle READ itemsTitle NOTIFY changed)
    // Each {name, quantityText, unitPrice, total}.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] PurchaseServices* services() const { return m_services; }
    void setServices(PurchaseServices* services);
    // Forgets the last purchase and reads this one.
    Q_INVOKABLE void load(const QString& id);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool canChange() const { return m_data && m_canChange; }
    [[nodiscard]] QString purchaseId() const;
    [[nodiscard]] QString createdAtText() const;
    [[nodiscard]] QString notes() const;
    [[nodiscard]] QString itemsTitle() const;
    [[nodiscard]] QVariantList lines() const;
    [[nodiscard]] double total() const;
    [[nodiscard]] const std::optional<PurchaseWithItems>& data() const { return m_data; }
    [[nodiscard]] const QHash<QString, QString>& names() const { return m_names; }

signals:
    void servicesChanged();
    void changed();

private:
    static QCoro::Task<> read(QPointer<PurchaseDetailModel> self, int generation, QString id);

    QPointer<PurchaseServices> m_services;
    bool m_loading = false;
    bool m_canChange = false;
    QString m_errorText;
    std::optional<PurchaseWithItems> m_data;
    QHash<QString, QString> m_names;
    int m_generation = 0;
};

} // namespace brixo
