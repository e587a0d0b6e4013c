/*
 * Covers the desktop notices for comandas that become ready, first the service that shows them and
 * then the watcher that drives it. The service remembers the announced ids, so a second call for
 * the same id shows nothing, and an id counts as announced only once its notice was shown. The
 * watcher subscribes to the comanda list for the signed-in user, marks what is already ready
 * without a notice, and announces what turns ready afterwards. Its tests write straight to the
 * database and wait on the event loop, with tick and failure counts as the measure of progress.
 */
#include "comanda_service_fixture.h"
#include "core/l10n/l10n.h"
#include "core/services/comanda_notification_service.h"
#include "core/services/comanda_ready_watcher.h"
#include "core/services/timer_durations.h"
#include "data/models/comanda_display_id.h"
#include "data/providers/app_language_state.h"
#include "data/providers/repository_providers.h"
#include "signal_waits.h"

#include <QTest>
#include <stdexcept>

namespace brixo {
namespace {

using S = ComandaStatus;

// The notice facility as the tests see it: what was shown, and failures on demand.
class RecordingNotifier : public DesktopNotifier {
public:
    // Each failing call uses up one of the planned failures, so a value of 1 means that the first
    // attempt throws and the next succeeds.
    QCoro::Task<> initialize() override {
        if (failInitializations > 0) {
            --failInitializations;
            throw std::runtime_error("no notification service");
        }
        co_return;
    }
    // A refused notice is not recorded, so the size of the list is the number of notices really
    // shown.
    QCoro::Task<> show(DesktopNotice notice) override {
        if (failShows > 0) {
            --failShows;
            throw std::runtime_error("notice refused");
        }
        shown.push_back(std::move(notice));
        co_return;
    }

    std::vector<DesktopNotice> shown;
    int failInitializations = 0;
    int failShows = 0;
};

// Turns the outcome into text inside the coroutine: the message of the exception, or an empty
// string on success. The id is taken by value, so the coroutine keeps its own copy while it is
// suspended.
QCoro::Task<QString> notifyFailure(ComandaNotificationService& service, QString id) {
    try {
        co_await service.notifyComandaReady("Cocina", id, "#1", 1, l10nForLanguage(AppLanguage::es));
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

TEST(ComandaNotificationServiceTest, NotificationIdsAreTheLow31BitsOfTheStringHash) {
    // The hash multiplies by 31 per character: for "abc", 97 * 961 + 98 * 31 + 99 = 96354. Keeping
    // 31 bits means an id is never negative, and an empty string gives 0.
    const std::vector<std::pair<QString, int>> cases{
        {"abc", 96354}, {"123e4567-e89b-42d3-a456-426614174000", 992414005}, {"", 0}};
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(ComandaNotificationService::notificationIdFor(id), expected) << id.toStdString();
}

TEST(ComandaNotificationServiceTest, AnnouncesOnceWithTheBodyJoinedByMiddleDots) {
    RecordingNotifier notifier;
    ComandaNotificationService service(notifier);
    const AppLocalizations& es = l10nForLanguage(AppLanguage::es);
    // The second call with the same id must add nothing, hence the single notice expected below.
    for (int call = 0; call < 2; ++call)
        QCoro::waitFor(service.notifyComandaReady("Cocina", "abc", "#12", 2, es));
    ASSERT_EQ(notifier.shown.size(), 1u);
    const QString dot = QStringLiteral(" \u00B7 ");
    EXPECT_EQ(notifier.shown[0], (DesktopNotice{96354, es.comandaReadyTitle("#12"),
                                                es.comandaReadyAreaLine("Cocina") + dot +
                                                    es.comandaReadyItems(2) + dot + es.comandaReadyGoPickUp(),
                                                es.comandaChannelName(), es.comandaChannelDesc()}));
    EXPECT_EQ(notifier.shown[0].body.count(dot), 2);
}

TEST(ComandaNotificationServiceTest, AFailedNoticeOrInitialisationIsTriedAgainNextTime) {
    RecordingNotifier notifier;
    notifier.failInitializations = 1;
    notifier.failShows = 1;
    ComandaNotificationService service(notifier);
    // The first call fails in initialisation and never reaches show(), so the planned show failure
    // is still there for the second call. The third succeeds, which needs both that initialisation
    // is repeated after a failure and that a refused notice leaves the id unmarked.
    EXPECT_EQ(QCoro::waitFor(notifyFailure(service, "c1")), "no notification service");
    EXPECT_EQ(QCoro::waitFor(notifyFailure(service, "c1")), "notice refused");
    EXPECT_FALSE(service.isNotified("c1"));
    EXPECT_EQ(QCoro::waitFor(notifyFailure(service, "c1")), QString());
    EXPECT_EQ(notifier.shown.size(), 1u);
    EXPECT_TRUE(service.isNotified("c1"));
}

TEST(ComandaNotificationServiceTest, CleanupKeepsOnlyTheIdsStillReady) {
    RecordingNotifier notifier;
    ComandaNotificationService service(notifier);
    service.markAsNotified({"a", "b", "c", "b"});
    // Marked are a, b and c, with the repeated b counted once. Cleanup drops b, which is no longer
    // in the list, and does not add z, which was never announced.
    service.cleanupNotifiedIds({"c", "a", "z"});
    EXPECT_EQ(service.notifiedIds(), (QStringList{"a", "c"}));
}

TEST(ComandaNotificationServiceTest, AnAreaMissingFromTheMapIsTheDeletedArea) {
    const AppLocalizations& es = l10nForLanguage(AppLanguage::es);
    const QHash<QString, Area> areas{{"kitchen", Area{.id = "kitchen", .name = "Cocina"}}};
    EXPECT_EQ(readyAreaName(areas, "kitchen", es), "Cocina");
    EXPECT_EQ(readyAreaName(areas, "gone", es), es.deletedArea());
}

// The watcher over a real database on a server PC, with the notices recorded.
class ComandaReadyWatcherTest : public test::ComandaServiceTest {
protected:
    ComandaReadyWatcherTest() {
        // A short retry delay lets the failure test see the second attempt well within its wait.
        setTimerDurations(TimerDurations{.comandaWatcherRetry = std::chrono::milliseconds(20)});
        QObject::connect(&watcher, &ComandaReadyWatcher::ticked, [this] { ++ticks; });
        QObject::connect(&watcher, &ComandaReadyWatcher::failed, [this] { ++failures; });
    }
    // Puts the default durations back, because the setting is not a member of this fixture and
    // would otherwise outlive it.
    ~ComandaReadyWatcherTest() override { setTimerDurations({}); }

    // Writes past the service, so neither rights nor allowed transitions are checked. Each id gets
    // its own statement; a test that needs several changes in one list has to write a single
    // UPDATE itself.
    void setStatus(const QStringList& ids, S status) {
        for (const QString& id : ids)
            db.execute("UPDATE comandas SET status = ? WHERE id = ?", {toName(status), id});
    }

    // Waits until the watcher handled every list that the writes so far caused.
    void settle() {
        const int before = ticks;
        // A write that changes no active comanda emits nothing: the wait then simply ends.
        (void)QTest::qWaitFor([&] { return ticks > before; }, 300);
        // Gives lists that follow the first tick a moment to be handled as well.
        QTest::qWait(20);
    }

    // Despite the name these are the titles, in the order shown; compare them with titleOf().
    QStringList shownIds() const {
        QStringList ids;
        for (const DesktopNotice& notice : notifier.shown)
            ids.push_back(notice.title);
        return ids;
    }

    QString titleOf(const QString& id) {
        return l10nForLanguage(AppLanguage::system)
            .comandaReadyTitle(formatComandaDisplayId(id, comanda(id).turnNumber));
    }

    // Declaration order matters here: each object is built from those above it, and destruction in
    // reverse order removes the watcher before the objects it was given.
    RepositoryProviders providers{db.app(), interceptor, mode};
    AppLanguageState language{providers};
    RecordingNotifier notifier;
    ComandaNotificationService notices{notifier};
    ComandaReadyWatcher watcher{auth, providers, language, notices};
    int ticks = 0;
    int failures = 0;
};

TEST_F(ComandaReadyWatcherTest, AnnouncesEachComandaThatTurnsReadyOnceInListOrder) {
    const QString readyBefore = create(S::listo, {"soup"});
    const QString soup = create(S::enPreparacion, {"soup", "wine"});
    const QString wine = create(S::enPreparacion, {"wine"}, std::nullopt, "bar");
    const QString bread = create(S::enPreparacion, {"bread"});
    watcher.start();
    // Changes made before this point would belong to the starting list and be marked silently, so
    // the test must wait for the subscription first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isSubscribed() && ticks >= 2; }, test::loadedWaitMs));
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_TRUE(notices.isNotified(readyBefore));

    setStatus({soup}, S::listo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.shown.size() == 1; }, test::loadedWaitMs));
    EXPECT_EQ(notifier.shown[0].title, titleOf(soup));
    // This comanda was created with two products, soup and wine, hence the count of 2.
    EXPECT_TRUE(notifier.shown[0].body.contains(l10nForLanguage(AppLanguage::system).comandaReadyItems(2)));

    // Two in one list: in the list's order (priority, then newest first): the bar's first, then bread.
    db.execute("UPDATE comandas SET status = 'listo' WHERE id IN (?, ?)", {wine, bread});
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.shown.size() == 3; }, test::loadedWaitMs));
    EXPECT_EQ(shownIds(), (QStringList{titleOf(soup), titleOf(wine), titleOf(bread)}));

    // Once a comanda leaves the ready state its id is forgotten, without a further notice.
    setStatus({readyBefore}, S::entregado);
    settle();
    EXPECT_FALSE(notices.isNotified(readyBefore));
    EXPECT_EQ(notifier.shown.size(), 3u);
}

TEST_F(ComandaReadyWatcherTest, NobodySignedInOrNoAreasEndsWithoutSubscribing) {
    signIn(std::nullopt);
    watcher.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, test::loadedWaitMs));
    EXPECT_FALSE(watcher.isSubscribed());

    // The areas go before the sign-in, so that the new start already finds none. Two more ticks
    // then show that this start ended too, and neither ending counts as a failure.
    db.execute("DELETE FROM areas");
    signIn(UserRole::waiter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 4; }, test::loadedWaitMs));
    EXPECT_FALSE(watcher.isSubscribed());
    EXPECT_EQ(failures, 0);
}

TEST_F(ComandaReadyWatcherTest, AFailureIsRetriedAndWhatTurnedReadyMeanwhileIsAnnouncedOnce) {
    notifier.failInitializations = 1;
    const QString soup = create(S::enPreparacion, {"soup"});
    watcher.start();
    // The failed initialisation counts as one failure, and the retry subscribes without another
    // call to start().
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures == 1 && watcher.isSubscribed(); }, test::loadedWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, test::loadedWaitMs));

    // The refused notice raises the second failure. Since the id stays unmarked, the retry
    // announces soup after all.
    notifier.failShows = 1;
    setStatus({soup}, S::listo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.shown.size() == 1; }, test::loadedWaitMs));
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(notifier.shown[0].title, titleOf(soup));
    settle();
    // Another comanda's change brings a new list in which soup is still ready, and that must not
    // announce it a second time.
    setStatus({create(S::pendiente, {"wine"})}, S::enPreparacion);
    settle();
    EXPECT_EQ(notifier.shown.size(), 1u);
}

TEST_F(ComandaReadyWatcherTest, ASignInStartsAgainAndMarksTheReadyOnesSilently) {
    const QString soup = create(S::enPreparacion, {"soup"});
    watcher.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isSubscribed() && ticks >= 2; }, test::loadedWaitMs));
    signIn(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.isSubscribed(); }, test::loadedWaitMs));
    // Soup turns ready while nobody is subscribed. The next sign-in meets it in its starting list
    // and so only marks it, unlike a retry after a failure, which does announce what turned ready
    // in between.
    setStatus({soup}, S::listo);
    signIn(UserRole::areaWorker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isSubscribed(); }, test::loadedWaitMs));
    settle();
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_TRUE(notices.isNotified(soup));
}

} // namespace
} // namespace brixo
