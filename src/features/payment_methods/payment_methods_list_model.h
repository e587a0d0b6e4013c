#pragma once

#include "core/components/live_list_model.h"
#include "data/models/payment_method_model.h"
#include "features/payment_methods/payment_method_commands.h"
#include "features/payment_methods/payment_method_streams.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <optional>
#include <vector>

class QColor;

namespace brixo {

// The payment methods screen's list with the header's counts, the menus' toggle and delete, and drag to
// reorder. The rows, and every value a write starts from, come from the stream's latest list; after a drag
// they are shown in the local order (an order of ids, new methods at the end) until the stream delivers
// that order or a pass fails. Failures come back as failed("Error: " + text).
class PaymentMethodsListModel : public LiveListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("features/payment_methods/payment_method_streams.h")
    Q_MOC_INCLUDE("features/payment_methods/payment_method_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::PaymentMethodStreams* methods READ methods WRITE setMethods NOTIFY methodsChanged)
    Q_PROPERTY(brixo::PaymentMethodCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
    Q_PROPERTY(QString activeCountText READ activeCountText NOTIFY stateChanged)
    Q_PROPERTY(bool reordered READ reordered NOTIFY stateChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        LabelRole,
        IconCodeRole,
        ColorRole,
        RequiresEvidenceRole,
        IsBuiltInRole,
        ActiveRole,
    };
    Q_ENUM(Role)

    explicit PaymentMethodsListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] PaymentMethodStreams* methods() const { return m_streams; }
    void setMethods(PaymentMethodStreams* streams);
    [[nodiscard]] int activeCount() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString activeCountText() const;
    // Whether the local order of a drag is shown.
    [[nodiscard]] bool reordered() const { return m_order.has_value(); }
    [[nodiscard]] const std::vector<PaymentMethodModel>& shown() const { return m_shown; }

    // For the dialogs: id, label, iconCode, colorValue, requiresEvidence, isBuiltIn, active, sortOrder.
    [[nodiscard]] Q_INVOKABLE QVariantMap methodAt(int row) const;
    Q_INVOKABLE void toggleActive(const QString& id);
    // deleted() after the deletion.
    Q_INVOKABLE void deleteMethod(const QString& id);
    // A drop of the card at `from` on a slot of the list before removal (0 to count); starts a reorder pass
    // that runs after the ones already started.
    Q_INVOKABLE void moveMethod(int from, int slot);
    // The same for a move as the QML list reports it: `to` is the position after removal.
    Q_INVOKABLE void moveFromView(int from, int to);

signals:
    void methodsChanged();
    void commandsChanged();

private:
    void follow();
    void rebuild();
    [[nodiscard]] QCoro::Task<> runPass(std::vector<QString> order);

    QPointer<PaymentMethodStreams> m_streams;
    QPointer<PaymentMethodCommands> m_commands;
    std::vector<PaymentMethodModel> m_latest;
    std::optional<std::vector<QString>> m_order;
    std::vector<PaymentMethodModel> m_shown;
};

// The ARGB colour of a stored value.
[[nodiscard]] QColor paymentMethodColor(qint64 value);

// What a failed write of the list or the dialog shows: "Error: " and the failure's text.
[[nodiscard]] QString paymentMethodWriteFailure(const std::exception_ptr& failure);

} // namespace brixo
