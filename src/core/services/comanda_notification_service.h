#pragma once

#include "core/services/desktop_notifier.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brixo {

class AppLocalizations;

// Announces ready comandas on the desktop, each at most once while it stays ready: one instance for the
// whole run, owned by the composition root, so the announced ids survive every restart of the watcher.
class ComandaNotificationService {
public:
    explicit ComandaNotificationService(DesktopNotifier& notifier);

    // Initialises the desktop facility once; a failure leaves it for the next call and reaches the caller.
    [[nodiscard]] QCoro::Task<> initialize();
    // Shows the notice unless the comanda was announced already; the id counts as announced only once the
    // notice was shown.
    [[nodiscard]] QCoro::Task<> notifyComandaReady(QString areaName, QString comandaId, QString displayId,
                                                   int itemCount, const AppLocalizations& texts);
    void markAsNotified(const QStringList& ids);
    // Forgets every announced id that is not ready any more.
    void cleanupNotifiedIds(const QSet<QString>& readyIds);
    [[nodiscard]] bool isNotified(const QString& comandaId) const { return m_notified.contains(comandaId); }
    // In the order they were announced.
    [[nodiscard]] const QStringList& notifiedIds() const { return m_notified; }

    // h = (h * 31 + code unit) & (2^31 - 1) over the UTF-16 code units: the same on every run and PC.
    [[nodiscard]] static int notificationIdFor(const QString& comandaId);
    [[nodiscard]] static DesktopNotice readyNotice(const QString& areaName, const QString& comandaId,
                                                   const QString& displayId, int itemCount,
                                                   const AppLocalizations& texts);

private:
    DesktopNotifier& m_notifier;
    bool m_initialized = false;
    QStringList m_notified;
};

} // namespace brixo
