#pragma once

#include "data/database/watch_handle.h"
#include "data/records/area.h"
#include "data/records/comanda.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>
#include <vector>

namespace brixo {

class AppLanguageState;
class AppLocalizations;
class AuthSession;
class ComandaNotificationService;
class ComandasRepository;
class RepositoryProviders;

// The area name a ready notice shows: the mapped area's name, or the deleted-area text.
[[nodiscard]] QString readyAreaName(const QHash<QString, Area>& areas, const QString& areaId,
                                    const AppLocalizations& texts);

// While somebody is signed in, watches the active comandas of every area and announces each comanda that
// turns ready, once. Started once after the first frame; it starts again by itself whenever the signed-in
// user changes, and the first list after such a start is only marked, never announced. A failure (the
// notice facility, reading areas, the comanda stream, a comanda's items, a notice) is logged and the watcher
// starts again after the retry pause, keeping what it already announced and, once it had its first list,
// announcing what turned ready meanwhile.
class ComandaReadyWatcher : public QObject {
    Q_OBJECT

public:
    ComandaReadyWatcher(AuthSession& auth, RepositoryProviders& repositories, AppLanguageState& language,
                        ComandaNotificationService& notices, QObject* parent = nullptr);
    ~ComandaReadyWatcher() override;

    // The first call starts watching; later ones do nothing.
    void start();
    [[nodiscard]] bool isSubscribed() const { return m_subscription.isActive(); }

signals:
    // After every step that the watcher completes: its start, the end without a user or areas, each list.
    void ticked();
    void failed(QString error);

private:
    // A start from scratch: the first list is only marked.
    void restart();
    // A new generation that subscribes again.
    void begin();
    QCoro::Task<> run(quint64 generation);
    QCoro::Task<> subscribe(quint64 generation);
    void listReceived(quint64 generation, std::vector<Comanda> comandas);
    QCoro::Task<> drain(quint64 generation);
    QCoro::Task<> announce(quint64 generation, std::vector<Comanda> comandas);
    void fail(quint64 generation, const QString& error);
    void stopSubscription();

    AuthSession& m_auth;
    RepositoryProviders& m_repositories;
    AppLanguageState& m_language;
    ComandaNotificationService& m_notices;
    bool m_started = false;
    // Each start, restart and retry is a new generation; work of an older one stops at its next step.
    quint64 m_generation = 0;
    bool m_silentFirstList = true;
    // The generation whose lists are being announced, or 0.
    quint64 m_drainGeneration = 0;
    std::deque<std::vector<Comanda>> m_lists;
    QHash<QString, Area> m_areas;
    std::shared_ptr<ComandasRepository> m_comandas;
    const AppLocalizations* m_texts = nullptr;
    WatchHandle m_subscription;
    QTimer m_retry;
};

} // namespace brixo
