/*
 * Shows the stream's payment methods as rows and sends toggles, deletions and drags to the
 * commands. follow() copies the delivered list to m_latest, rebuild() lays it out by m_order into
 * m_shown, and the view reads m_shown. A drag sets m_order and rebuilds before its write pass
 * starts, so the card stays where it was dropped while the writes run.
 */
#include "features/payment_methods/payment_methods_list_model.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "features/payment_methods/payment_method_order.h"

#include <QColor>
#include <algorithm>

namespace brixo {

QColor paymentMethodColor(qint64 value) {
    // Keeps the low 32 bits as alpha, red, green, blue: 0xFF1976D2 is opaque with red 0x19, green
    // 0x76 and blue 0xD2. fromRgba keeps the alpha, which fromRgb would ignore.
    return QColor::fromRgba(static_cast<quint32>(value));
}

QString paymentMethodWriteFailure(const std::exception_ptr& failure) {
    return currentL10n().sErrorErr(errorText(failure));
}

PaymentMethodsListModel::PaymentMethodsListModel(QObject* parent)
    : LiveListModel(parent) {}

int PaymentMethodsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant PaymentMethodsListModel::data(const QModelIndex& index, int role) const {
    // Also checks the row against rowCount(), so the unchecked access below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PaymentMethodModel& method = m_shown[static_cast<size_t>(index.row())];
    switch (role) {
    case IdRole:
        return method.id;
    case LabelRole:
    case Qt::DisplayRole:
        return method.label;
    case IconCodeRole:
        return method.iconCode;
    case ColorRole:
        return paymentMethodColor(method.colorValue);
    case RequiresEvidenceRole:
        return method.requiresEvidence;
    case IsBuiltInRole:
        return method.isBuiltIn;
    case ActiveRole:
        return method.active;
    default:
        return {};
    }
}

QHash<int, QByteArray> PaymentMethodsListModel::roleNames() const {
    return {{IdRole, "methodId"},
            {LabelRole, "label"},
            {IconCodeRole, "iconCode"},
            {ColorRole, "methodColor"},
            {RequiresEvidenceRole, "requiresEvidence"},
            {IsBuiltInRole, "isBuiltIn"},
            {ActiveRole, "active"}};
}

void PaymentMethodsListModel::setMethods(PaymentMethodStreams* streams) {
    if (m_streams == streams)
        return;
    // Otherwise deliveries of the earlier streams object would go on calling follow().
    if (m_streams)
        disconnect(m_streams, nullptr, this, nullptr);
    m_streams = streams;
    if (m_streams)
        connect(m_streams, &PaymentMethodStreams::allChanged, this, &PaymentMethodsListModel::follow);
    emit methodsChanged();
    // Fills the rows with what is already there instead of waiting for a signal, and its read of
    // all() starts the stream. With null streams it empties the list.
    follow();
}

void PaymentMethodsListModel::follow() {
    m_latest = m_streams ? m_streams->all() : std::vector<PaymentMethodModel>();
    // Whole id lists are compared. With local order C, A, B, a delivery of A, C, B from a
    // half-done pass keeps the local order; C, A, B ends it, and later deliveries show in their
    // own order.
    if (m_order && idsOf(m_latest) == *m_order)
        m_order.reset();
    rebuild();
}

void PaymentMethodsListModel::rebuild() {
    // The one place where m_shown changes; anything that alters m_latest or m_order must be
    // followed by a rebuild.
    replace(m_shown, inLocalOrder(m_latest, m_order));
    // Every delivery and failure of the stream passes through follow(), so this is the stream's state.
    setStatus(m_streams && !m_streams->allLoaded() && m_streams->allError().isEmpty(),
              m_streams ? m_streams->allError() : QString());
}

int PaymentMethodsListModel::activeCount() const {
    return static_cast<int>(std::count_if(m_shown.begin(), m_shown.end(),
                                          [](const PaymentMethodModel& method) { return method.active; }));
}

QString PaymentMethodsListModel::countText() const {
    return currentL10n().sArg0Metodos(count());
}

QString PaymentMethodsListModel::activeCountText() const {
    return currentL10n().sActivecountActivos(activeCount());
}

QVariantMap PaymentMethodsListModel::methodAt(int row) const {
    if (row < 0 || row >= count())
        return {};
    const PaymentMethodModel& method = m_shown[static_cast<size_t>(row)];
    // PaymentMethodForm::startEdit() reads these keys by name; a renamed key would silently give
    // its default there. The colour stays the stored number, unlike ColorRole.
    return {{QStringLiteral("id"), method.id},
            {QStringLiteral("label"), method.label},
            {QStringLiteral("iconCode"), method.iconCode},
            {QStringLiteral("colorValue"), method.colorValue},
            {QStringLiteral("requiresEvidence"), method.requiresEvidence},
            {QStringLiteral("isBuiltIn"), method.isBuiltIn},
            {QStringLiteral("active"), method.active},
            {QStringLiteral("sortOrder"), method.sortOrder}};
}

void PaymentMethodsListModel::toggleActive(const QString& id) {
    const auto found = std::find_if(m_latest.begin(), m_latest.end(),
                                    [&id](const PaymentMethodModel& method) { return method.id == id; });
    // The new flag is the opposite of the last delivered one, so an id that is no longer in that
    // list sends nothing.
    if (found == m_latest.end() || !m_commands)
        return;
    // Only the flag: the other fields, the sort order a pass wrote included, stay as stored.
    spawnWrite(m_commands->updatePaymentMethod(id, {.active = !found->active}), paymentMethodWriteFailure);
}

void PaymentMethodsListModel::deleteMethod(const QString& id) {
    if (m_commands)
        spawnDeletion(m_commands->deletePaymentMethod(id), paymentMethodWriteFailure);
}

void PaymentMethodsListModel::moveMethod(int from, int slot) {
    // A drop that leaves the card in place is turned away too: it would set a local order and
    // start a pass for nothing.
    if (!m_commands || from < 0 || from >= count() || slot < 0 || slot > count() ||
        dropTarget(from, slot) == from)
        return;
    // Built from the rows on screen, which `from` and `slot` refer to, so a second drag builds on
    // a first one that is still being written.
    std::vector<QString> order = movedOrder(idsOf(m_shown), from, slot);
    m_order = order;
    rebuild();
    spawn(runPass(std::move(order)));
}

void PaymentMethodsListModel::moveFromView(int from, int to) {
    // Turns the position after removal back into a slot before removal, so moveMethod() does the
    // range checks for both.
    moveMethod(from, dropSlotOfViewMove(from, to));
}

QCoro::Task<> PaymentMethodsListModel::runPass(std::vector<QString> order) {
    // The model may be destroyed while the pass waits or writes. After the co_await no member may
    // be touched before this pointer is checked.
    QPointer<PaymentMethodsListModel> self(this);
    QString failure;
    try {
        co_await m_commands->reorderPaymentMethods(std::move(order));
    } catch (...) {
        // The text is made here because current_exception() is empty once the handler has ended.
        failure = paymentMethodWriteFailure(std::current_exception());
    }
    // After a success the local order stays; follow() drops it when the stream delivers the same
    // order.
    if (!self || failure.isEmpty())
        co_return;
    // The stored order is now partly written: show it as it is.
    m_order.reset();
    rebuild();
    emit failed(failure);
}

} // namespace brixo
