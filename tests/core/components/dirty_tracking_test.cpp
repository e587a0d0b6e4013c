/*
 * Checks how unsaved edits are noticed and how they hold back the closing of a dialog.
 * DirtyTracker compares a form or watched text properties with a recorded snapshot, and also has a
 * flag set by hand. UnsavedChangesGuard is armed by attach, holds a close request for one turn of
 * the event loop, and then emits closeRoute when clean or askDiscard when dirty. An answer either
 * closes the route or arms the guard again. The tests therefore call processEvents between a
 * request and the check of its outcome.
 */
#include "core/components/dirty_tracker.h"
#include "core/components/unsaved_changes_guard.h"
#include "core/forms/form_group.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace brixo {
namespace {

// A stand-in for a text field: an object with a notifying "text" property.
class TextField : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER m_text NOTIFY textChanged)

public:
    explicit TextField(QString text)
        : m_text(std::move(text)) {}
    // Going through the property is what emits textChanged, and only when the text differs.
    // Assigning m_text directly would leave a watching tracker unaware.
    void type(const QString& text) { setProperty("text", text); }

signals:
    // Emitted by the code moc generates for the MEMBER property, so no method here emits it.
    // Q_OBJECT in a .cpp file is also why the .moc file is included at the end.
    void textChanged();

private:
    QString m_text;
};

class DirtyTrackingTest : public testing::Test {
protected:
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static like the application itself. The event loop used by the guard tests needs this
    // object.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "dirty_tracking_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    static void processEvents() { QCoreApplication::processEvents(); }
};

TEST_F(DirtyTrackingTest, FormTrackerFollowsTheSnapshot) {
    FormGroup form;
    auto* name = form.addControl("name", QStringLiteral("Bar"));
    auto* passwords = form.addGroup("passwords");
    auto* password = passwords->addControl("password", QString());
    // The first call takes the snapshot, so the controls must have their starting values by now.
    auto* tracker = DirtyTracker::forForm(&form);
    ASSERT_TRUE(tracker);
    EXPECT_FALSE(tracker->isDirty());

    name->setValue(QStringLiteral("Cocina"));
    EXPECT_TRUE(tracker->isDirty());
    // Dirtiness comes from comparing values, not from having been edited: typing the old name back
    // makes the form clean.
    name->setValue(QStringLiteral("Bar"));
    EXPECT_FALSE(tracker->isDirty());

    password->setValue(QStringLiteral("x"));
    EXPECT_TRUE(tracker->isDirty()) << "nested groups are part of the raw value";
    password->setEnabled(false);
    EXPECT_TRUE(tracker->isDirty()) << "disabled controls are part of the raw value";

    // A second call returns the same tracker with the first snapshot.
    EXPECT_EQ(DirtyTracker::forForm(&form), tracker);
    EXPECT_TRUE(DirtyTracker::forForm(&form)->isDirty());
    // Makes the current values the new snapshot, so the password "x" now counts as clean.
    tracker->reset();
    EXPECT_FALSE(tracker->isDirty());
}

TEST_F(DirtyTrackingTest, TrackerDiesWithItsForm) {
    auto form = std::make_unique<FormGroup>();
    QPointer<DirtyTracker> tracker = DirtyTracker::forForm(form.get());
    form.reset();
    EXPECT_TRUE(tracker.isNull());
    // The new form may get the address of the freed one, and must still receive a tracker of its
    // own rather than a leftover.
    auto another = std::make_unique<FormGroup>();
    EXPECT_NE(DirtyTracker::forForm(another.get()), nullptr);
}

TEST_F(DirtyTrackingTest, WatchedTextsAndManualFlag) {
    // The fields are declared before the tracker, so they are destroyed after it.
    TextField first(QStringLiteral("a")), second(QStringLiteral("b"));
    DirtyTracker tracker;
    EXPECT_FALSE(tracker.isDirty());
    tracker.watch({&first, &second});
    first.type(QStringLiteral("ab"));
    // Watching again keeps the text recorded at the first call.
    tracker.watch({&first});
    EXPECT_TRUE(tracker.isDirty());
    first.type(QStringLiteral("a"));
    EXPECT_FALSE(tracker.isDirty());

    // The spy starts while the tracker is clean, so the count covers just the step from clean to
    // dirty.
    QSignalSpy changed(&tracker, &DirtyTracker::changed);
    second.type(QStringLiteral("c"));
    EXPECT_EQ(changed.count(), 1);
    tracker.reset();
    EXPECT_FALSE(tracker.isDirty()) << "reset records the current texts as clean";

    // The texts match the snapshot at this point, so the dirty state rests on the flag alone. The
    // reset below has to clear that flag as well.
    EXPECT_TRUE(tracker.mark());
    EXPECT_TRUE(tracker.isDirty());
    tracker.reset();
    EXPECT_FALSE(tracker.isDirty());
}

// A true result from requestClose means the close is held back, and false lets the route go on.
// Even a clean dialog passes through prompting, since the dirty check is resolved a turn later.
// The value given to the request travels on to closeRoute.
TEST_F(DirtyTrackingTest, GuardClosesACleanDialogAfterOneTurn) {
    UnsavedChangesGuard guard;
    guard.setIsDirty([] { return false; });
    QSignalSpy closed(&guard, &UnsavedChangesGuard::closeRoute);
    QSignalSpy asked(&guard, &UnsavedChangesGuard::askDiscard);
    guard.attach();
    EXPECT_EQ(guard.state(), UnsavedChangesGuard::State::armed);
    EXPECT_TRUE(guard.requestClose(QStringLiteral("saved")));
    EXPECT_EQ(guard.state(), UnsavedChangesGuard::State::prompting);
    EXPECT_EQ(closed.count(), 0) << "resolved after the current frame";
    processEvents();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toString(), QStringLiteral("saved"));
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(guard.state(), UnsavedChangesGuard::State::leaving);
    EXPECT_FALSE(guard.requestClose()) << "a leaving guard lets the route close";
}

TEST_F(DirtyTrackingTest, GuardStateTable) {
    // Each way of closing, the dirty flag and the answer; the expected outcome after the attempt.
    const struct {
        const char* name;
        QVariant attemptValue;
        bool dirty;
        // Empty when no question is expected; the loop then gives no answer.
        std::optional<bool> discard;
        bool closes;
        UnsavedChangesGuard::State finalState;
    } cases[] = {
        {"barrier tap, clean", {}, false, std::nullopt, true, UnsavedChangesGuard::State::leaving},
        {"Escape, dirty, discard", {}, true, true, true, UnsavedChangesGuard::State::leaving},
        {"cancel action, dirty, keep editing", {}, true, false, false, UnsavedChangesGuard::State::armed},
        {"save with a value, dirty, discard", QVariant(true), true, true, true,
         UnsavedChangesGuard::State::leaving},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnsavedChangesGuard guard;
        const bool dirty = c.dirty;
        guard.setIsDirty([dirty] { return dirty; });
        QSignalSpy closed(&guard, &UnsavedChangesGuard::closeRoute);
        QSignalSpy asked(&guard, &UnsavedChangesGuard::askDiscard);
        guard.attach();
        EXPECT_TRUE(guard.requestClose(c.attemptValue));
        // The question is raised in this turn, so the answer further down has to come after it.
        processEvents();
        EXPECT_EQ(asked.count(), c.dirty ? 1 : 0);
        if (c.discard)
            guard.answerDiscard(*c.discard);
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0);
        if (c.closes) {
            // The value of the attempt must survive the question: a save that is confirmed still
            // hands over its result.
            EXPECT_EQ(closed.at(0).at(0), c.attemptValue);
        }
        EXPECT_EQ(guard.state(), c.finalState);
    }
}

TEST_F(DirtyTrackingTest, KeepEditingRearmsAndTheNextAttemptAsksAgain) {
    DirtyTracker tracker;
    tracker.mark();
    UnsavedChangesGuard guard;
    guard.setTracker(&tracker);
    QSignalSpy asked(&guard, &UnsavedChangesGuard::askDiscard);
    QSignalSpy closed(&guard, &UnsavedChangesGuard::closeRoute);
    guard.attach();
    guard.requestClose();
    processEvents();
    // Swallowed means held back without a second question. The count of 2 further down comes from
    // the first request and the one after the answer.
    EXPECT_TRUE(guard.requestClose()) << "an attempt while the question is open is swallowed";
    guard.answerDiscard(false);
    EXPECT_TRUE(guard.requestClose());
    processEvents();
    EXPECT_EQ(asked.count(), 2);
    // Saving resets the tracker: the save's own close passes without a question.
    guard.answerDiscard(false);
    // The reset has to come before the close request, or the guard would find the tracker dirty
    // and ask a third time.
    tracker.reset();
    guard.requestClose(42);
    processEvents();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), 42);
}

TEST_F(DirtyTrackingTest, GuardOfADialogOpenedAgainAsksAgain) {
    UnsavedChangesGuard guard;
    bool dirty = false;
    // Captured by reference, so the change made after the second attach reaches the guard.
    guard.setIsDirty([&dirty] { return dirty; });
    QSignalSpy asked(&guard, &UnsavedChangesGuard::askDiscard);
    guard.attach();
    EXPECT_TRUE(guard.requestClose());
    processEvents();
    guard.detach();
    EXPECT_EQ(guard.state(), UnsavedChangesGuard::State::leaving);

    // The detach left the guard in leaving, a state that lets closes pass. Attaching again must
    // arm it, or edits in the second opening would be lost without a question.
    guard.attach();
    EXPECT_EQ(guard.state(), UnsavedChangesGuard::State::armed);
    dirty = true;
    EXPECT_TRUE(guard.requestClose()) << "the second opening holds its close as the first did";
    processEvents();
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(DirtyTrackingTest, GuardOutsideARouteOrLeftStaysOutOfTheWay) {
    UnsavedChangesGuard outside;
    // With false the guard is never armed, and a close request passes straight through.
    outside.attach(false);
    EXPECT_EQ(outside.state(), UnsavedChangesGuard::State::notArmed);
    EXPECT_FALSE(outside.requestClose());

    UnsavedChangesGuard left;
    QSignalSpy closed(&left, &UnsavedChangesGuard::closeRoute);
    left.attach();
    left.requestClose();
    // The request is still waiting for its turn here. Leaving cancels it, so closeRoute is not
    // emitted for a route that is already gone.
    left.detach();
    processEvents();
    EXPECT_EQ(closed.count(), 0);
}

} // namespace
} // namespace brixo

#include "dirty_tracking_test.moc"
