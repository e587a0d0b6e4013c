/*
 * Holds the board's area and status choice and announces changes to it. The setters each build a
 * whole new filter and pass it to replace, the one place that stores it and emits filterChanged,
 * so choosing the same thing again stays silent. followUser ties the filter to a session, whose
 * signals lead to a reset when a different user id appears. QML picks a status by the enum's own
 * number, so the labels, the icons and the range check all depend on the enum's order.
 */
#include "features/comandas/comandas_filter.h"

#include "core/session/session_services.h"
#include "data/enums/labels/enum_labels.h"

namespace brixo {

std::optional<ComandaStatus> selectedStatus(ComandaFilterStatus status) {
    switch (status) {
    case ComandaFilterStatus::all:
        return std::nullopt;
    case ComandaFilterStatus::pendiente:
        return ComandaStatus::pendiente;
    case ComandaFilterStatus::enPreparacion:
        return ComandaStatus::enPreparacion;
    case ComandaFilterStatus::listo:
        return ComandaStatus::listo;
    case ComandaFilterStatus::entregado:
        return ComandaStatus::entregado;
    case ComandaFilterStatus::bloqueado:
        return ComandaStatus::bloqueado;
    case ComandaFilterStatus::cancelado:
        return ComandaStatus::cancelado;
    }
    return std::nullopt;
}

QString filterStatusLabel(ComandaFilterStatus status) {
    const auto selected = selectedStatus(status);
    return selected ? label(*selected) : QStringLiteral("Todas");
}

ComandasFilterNotifier::ComandasFilterNotifier(QObject* parent)
    : QObject(parent) {}

void ComandasFilterNotifier::followUser(AuthSession& auth) {
    m_auth = &auth;
    const auto user = auth.userNow();
    // Whoever is signed in now counts as known, so a signal about the same user keeps the filter.
    m_userId = user ? std::optional(user->id) : std::nullopt;
    connect(&auth, &AuthSession::userChanged, this, &ComandasFilterNotifier::userMayHaveChanged);
    // Both signals may report one sign-in; the second call finds the id already stored and
    // returns.
    connect(&auth, &AuthSession::authStateChanges, this, &ComandasFilterNotifier::userMayHaveChanged);
}

void ComandasFilterNotifier::userMayHaveChanged() {
    const auto user = m_auth ? m_auth->userNow() : std::nullopt;
    // Signing out leaves the filter; the next sign-in decides whether it is someone else.
    if (!user || user->id == m_userId)
        return;
    m_userId = user->id;
    replace({});
}

void ComandasFilterNotifier::setAreaId(std::optional<QString> areaId) {
    replace({std::move(areaId), m_filter.status});
}

void ComandasFilterNotifier::setStatus(ComandaFilterStatus status) {
    replace({m_filter.areaId, status});
}

void ComandasFilterNotifier::chooseArea(const QString& areaId) {
    // An empty id becomes no area, because an optional holding an empty text would compare as a
    // different filter.
    setAreaId(areaId.isEmpty() ? std::nullopt : std::optional(areaId));
}

void ComandasFilterNotifier::chooseStatus(int status) {
    // Only 0 to 6 pass; -1 or 7 leaves the filter as it is. The bound relies on cancelado being
    // the last enumerator, as does the loop in statusLabels.
    if (status >= 0 && status <= int(ComandaFilterStatus::cancelado))
        setStatus(ComandaFilterStatus(status));
}

QStringList ComandasFilterNotifier::statusLabels() {
    QStringList labels;
    for (int i = 0; i <= int(ComandaFilterStatus::cancelado); ++i)
        labels.append(filterStatusLabel(ComandaFilterStatus(i)));
    return labels;
}

QStringList ComandasFilterNotifier::statusIcons() {
    // One icon per chip in enum order: index 0, all, gets dashboard and index 6, cancelado, gets
    // cancel.
    return {QStringLiteral("dashboard"),  QStringLiteral("hourglass_empty"),
            QStringLiteral("restaurant"), QStringLiteral("check_circle"),
            QStringLiteral("task"),       QStringLiteral("pending_actions"),
            QStringLiteral("cancel")};
}

void ComandasFilterNotifier::replace(ComandasFilter filter) {
    if (filter == m_filter)
        return;
    m_filter = std::move(filter);
    emit filterChanged();
}

} // namespace brixo
