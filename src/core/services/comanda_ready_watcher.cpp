/*
 * Follows the signed-in user's comandas through a subscription and passes newly ready ones to the
 * notification service. Each begin raises the generation and spawns a run that reads user and
 * areas and then listens; arriving lists are queued and announced one by one by a single drain.
 * Every coroutine carries its generation and compares it after suspending, since a restart or
 * failure may have replaced the shared members meanwhile. Failures meet in one method that drops
 * the subscription and starts the retry timer.
 */
#include "core/services/comanda_ready_watcher.h"

#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/comanda_notification_service.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "core/session/session_services.h"
#include "data/models/comanda_display_id.h"
#include "data/providers/app_language_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/comandas_repository.h"

#include <QSet>

namespace brixo {

QString readyAreaName(const QHash<QString, Area>& areas, const QString& areaId,
                      const AppLocalizations& texts) {
    const auto area = areas.constFind(areaId);
    return area == areas.constEnd() ? texts.deletedArea() : area->name;
}

ComandaReadyWatcher::ComandaReadyWatcher(AuthSession& auth, RepositoryProviders& repositories,
                                         AppLanguageState& language, ComandaNotificationService& notices,
                                         QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_repositories(repositories)
    , m_language(language)
    , m_notices(notices) {
    m_retry.setSingleShot(true);
    // The retry calls begin, not restart, so the silent flag keeps its value: once a first list
    // was marked, comandas that turned ready during the pause are announced.
    connect(&m_retry, &QTimer::timeout, this, &ComandaReadyWatcher::begin);
    connect(&m_auth, &AuthSession::authStateChanges, this, [this] {
        // Sign-in changes before start() are ignored; start() reads the current user itself.
        if (m_started)
            restart();
    });
}

ComandaReadyWatcher::~ComandaReadyWatcher() {
    stopSubscription();
}

void ComandaReadyWatcher::start() {
    if (m_started)
        return;
    m_started = true;
    restart();
}

void ComandaReadyWatcher::restart() {
    m_silentFirstList = true;
    begin();
}

void ComandaReadyWatcher::begin() {
    stopSubscription();
    m_retry.stop();
    m_lists.clear();
    // Raised before the first run, so a real generation is at least 1 and 0 can mean that no drain
    // is active.
    ++m_generation;
    spawn(run(m_generation));
}

QCoro::Task<> ComandaReadyWatcher::run(quint64 generation) {
    emit ticked();
    QString failure;
    try {
        co_await subscribe(generation);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!failure.isEmpty())
        fail(generation, failure);
}

QCoro::Task<> ComandaReadyWatcher::subscribe(quint64 generation) {
    co_await m_notices.initialize();
    std::optional<UserViewModel> user;
    try {
        user = co_await m_auth.currentUser();
    } catch (...) {
        // A sign-in state that cannot be read counts as nobody signed in.
    }
    // A newer run may have started during the awaits; the members set below would then be its own,
    // so this one must not touch them.
    if (generation != m_generation)
        co_return;
    if (!user) {
        emit ticked();
        co_return;
    }
    // Texts are chosen once per subscription; a language changed later shows in the notices only
    // after the next begin.
    m_texts = &l10nForLanguage(m_language.language());
    const std::shared_ptr<AreasRepository> areasRepository = m_repositories.areasRepository();
    m_comandas = m_repositories.comandasRepository();
    const std::vector<Area> areas = co_await areasRepository->getAll();
    if (generation != m_generation)
        co_return;
    // Without areas there is nothing to listen to and no retry is set; the next sign-in change
    // tries again.
    if (areas.empty()) {
        emit ticked();
        co_return;
    }
    m_areas.clear();
    QStringList areaIds;
    for (const Area& area : areas) {
        m_areas.insert(area.id, area);
        areaIds.push_back(area.id);
    }
    // Both handlers carry the generation they were made for, so a late list or error of an older
    // subscription is ignored.
    auto onList = [this, generation](std::vector<Comanda> comandas) {
        listReceived(generation, std::move(comandas));
    };
    auto onError = [this, generation](std::exception_ptr error) { fail(generation, errorText(error)); };
    m_subscription =
        m_comandas->watchActiveComandasByAreas(areaIds).listen(std::move(onList), this, std::move(onError));
}

void ComandaReadyWatcher::listReceived(quint64 generation, std::vector<Comanda> comandas) {
    if (generation != m_generation)
        return;
    // One list after the other: the next is taken once the notices of the previous one were shown.
    m_lists.push_back(std::move(comandas));
    // A drain of this generation is already running, and its loop will take the list just queued.
    if (m_drainGeneration == generation)
        return;
    m_drainGeneration = generation;
    spawn(drain(generation));
}

QCoro::Task<> ComandaReadyWatcher::drain(quint64 generation) {
    QString failure;
    try {
        while (generation == m_generation && !m_lists.empty()) {
            // Moved out of the queue before the await, because lists may be added or the queue
            // cleared while the notices are shown.
            std::vector<Comanda> comandas = std::move(m_lists.front());
            m_lists.pop_front();
            co_await announce(generation, std::move(comandas));
        }
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // A newer drain may have written its own number: when drain 4 ends after drain 5 began, the 5
    // must stay, or a second drain of generation 5 could start beside the first.
    if (m_drainGeneration == generation)
        m_drainGeneration = 0;
    if (!failure.isEmpty())
        fail(generation, failure);
}

QCoro::Task<> ComandaReadyWatcher::announce(quint64 generation, std::vector<Comanda> comandas) {
    std::vector<Comanda> ready;
    QSet<QString> readyIds;
    QStringList readyOrder;
    for (Comanda& comanda : comandas) {
        if (comanda.status != ComandaStatus::listo)
            continue;
        // The id is copied to both collections before the comanda is moved away; the set serves
        // the cleanup, the list keeps the order for marking.
        readyIds.insert(comanda.id);
        readyOrder.push_back(comanda.id);
        ready.push_back(std::move(comanda));
    }
    m_notices.cleanupNotifiedIds(readyIds);
    if (m_silentFirstList) {
        // Comandas that were ready before the watcher started are never announced.
        m_notices.markAsNotified(readyOrder);
        // Cleared only when a list arrived, so a failure before the first list leaves the next
        // attempt silent too.
        m_silentFirstList = false;
        emit ticked();
        co_return;
    }
    // The local pointer keeps the repository alive across the awaits, even if a newer run replaces
    // the member.
    const std::shared_ptr<ComandasRepository> repository = m_comandas;
    const AppLocalizations& texts = *m_texts;
    for (const Comanda& comanda : ready) {
        if (m_notices.isNotified(comanda.id))
            continue;
        const std::vector<ComandaItem> items = co_await repository->getComandaItems(comanda.id);
        // The areas and texts may belong to another run by now, so no further notice is made from
        // them.
        if (generation != m_generation)
            co_return;
        co_await m_notices.notifyComandaReady(readyAreaName(m_areas, comanda.areaId, texts), comanda.id,
                                              formatComandaDisplayId(comanda.id, comanda.turnNumber),
                                              static_cast<int>(items.size()), texts);
        if (generation != m_generation)
            co_return;
    }
    emit ticked();
}

void ComandaReadyWatcher::fail(quint64 generation, const QString& error) {
    if (generation != m_generation)
        return;
    AppLogger::warning(QStringLiteral("Comanda-ready watcher failed, starting again: ") + error);
    stopSubscription();
    m_lists.clear();
    // Raising the generation makes further errors of the failed one return at the top, so one
    // failure sets one retry.
    ++m_generation;
    emit failed(error);
    m_retry.start(timerDurations().comandaWatcherRetry);
}

void ComandaReadyWatcher::stopSubscription() {
    // Also reached before any subscription exists, from the first begin and from the destructor.
    m_subscription.stop();
    m_subscription = WatchHandle();
}

} // namespace brixo
