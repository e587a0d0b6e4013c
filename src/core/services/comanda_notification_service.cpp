/*
 * Shows a desktop notice for a ready comanda and remembers which ids were announced. Each showing
 * goes through the initialisation first, then skips a known id. Ids can also be recorded without a
 * notice, and the cleanup drops those no longer ready, so a comanda that turns ready again is
 * announced again.
 */
#include "core/services/comanda_notification_service.h"

#include "core/l10n/l10n.h"

namespace brixo {

ComandaNotificationService::ComandaNotificationService(DesktopNotifier& notifier)
    : m_notifier(notifier) {}

QCoro::Task<> ComandaNotificationService::initialize() {
    if (m_initialized)
        co_return;
    co_await m_notifier.initialize();
    m_initialized = true;
}

// The strings are taken by value because the coroutine outlives its call expression; texts is a
// reference and must stay alive until the task ends.
QCoro::Task<> ComandaNotificationService::notifyComandaReady(QString areaName, QString comandaId,
                                                             QString displayId, int itemCount,
                                                             const AppLocalizations& texts) {
    co_await initialize();
    if (isNotified(comandaId))
        co_return;
    co_await m_notifier.show(readyNotice(areaName, comandaId, displayId, itemCount, texts));
    // Tested again: another call may have announced it meanwhile.
    if (!isNotified(comandaId))
        m_notified.push_back(comandaId);
}

void ComandaNotificationService::markAsNotified(const QStringList& ids) {
    for (const QString& id : ids) {
        // Tested for each id, so a duplicate within ids is also stored once.
        if (!isNotified(id))
            m_notified.push_back(id);
    }
}

void ComandaNotificationService::cleanupNotifiedIds(const QSet<QString>& readyIds) {
    // The remaining ids keep their order; an empty set clears the list.
    m_notified.removeIf([&readyIds](const QString& id) { return !readyIds.contains(id); });
}

int ComandaNotificationService::notificationIdFor(const QString& comandaId) {
    quint32 hash = 0;
    // For "ab" the hash is 97, then 97 * 31 + 98 = 3105. The mask clears the top bit at every
    // step, so the cast to int never gives a negative id.
    for (const QChar unit : comandaId)
        hash = (hash * 31U + unit.unicode()) & 0x7FFFFFFFU;
    return static_cast<int>(hash);
}

DesktopNotice ComandaNotificationService::readyNotice(const QString& areaName, const QString& comandaId,
                                                      const QString& displayId, int itemCount,
                                                      const AppLocalizations& texts) {
    const QString separator = QStringLiteral(" \u00B7 ");
    return DesktopNotice{.id = notificationIdFor(comandaId),
                         .title = texts.comandaReadyTitle(displayId),
                         .body = texts.comandaReadyAreaLine(areaName) + separator +
                                 texts.comandaReadyItems(itemCount) + separator +
                                 texts.comandaReadyGoPickUp(),
                         .channelName = texts.comandaChannelName(),
                         .channelDescription = texts.comandaChannelDesc()};
}

} // namespace brixo
