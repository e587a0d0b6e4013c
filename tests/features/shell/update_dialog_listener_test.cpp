/*
 * Checks when the update dialog opens by itself. The step function is tested as a table over the
 * previous status, the next one and the shown flag; the listener is then run against a source that
 * the test drives. The flag lives in the source, so a new check can clear it and let the dialog
 * open again.
 */
#include "features/shell/update_dialog_listener.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using S = UpdateStatus;
using Step = UpdateDialogStep;

// A status source whose checks and statuses the test sets.
class ScriptedUpdateStatus : public UpdateStatusSource {
public:
    [[nodiscard]] UpdateStatus status() const override { return m_status; }
    [[nodiscard]] bool dialogShown() const override { return m_dialogShown; }
    void markDialogShown() override { m_dialogShown = true; }
    // A new check clears the shown flag.
    void startCheck() {
        // Cleared before the signal goes out, so a listener told of the new check does not read
        // the old flag.
        m_dialogShown = false;
        setStatus(S::checking);
    }
    void setStatus(UpdateStatus status) {
        // Stored before the signal, since a slot reads it back through status(). The signal is
        // sent even for an unchanged status, which lets the tests repeat one.
        m_status = status;
        emit statusChanged();
    }

private:
    UpdateStatus m_status = S::idle;
    bool m_dialogShown = false;
};

struct StepCase {
    std::optional<UpdateStatus> previous;
    UpdateStatus next;
    bool dialogShown;
    UpdateDialogStep expected;
};

TEST(UpdateDialogStepTest, OpensForAnAvailableUpdateOnceAndForEachChangeIntoReady) {
    // The shown flag holds back available but not ready, where only a change counts: downloading
    // to ready shows the dialog with the flag set, ready to ready does not.
    const StepCase cases[] = {
        {std::nullopt, S::available, false, Step::markShownAndShow},
        {S::checking, S::available, false, Step::markShownAndShow},
        {S::checking, S::available, true, Step::none},
        {std::nullopt, S::ready, false, Step::show},
        {S::downloading, S::ready, true, Step::show},
        {S::ready, S::ready, false, Step::none},
        {S::available, S::downloading, true, Step::none},
        {S::checking, S::upToDate, false, Step::none},
        {S::downloading, S::error, false, Step::none},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(updateDialogStep(c.previous, c.next, c.dialogShown), c.expected)
            << "next " << static_cast<int>(c.next) << " shown " << c.dialogShown;
}

TEST(UpdateDialogListenerTest, AnAvailableUpdateOpensTheDialogOncePerCheck) {
    ScriptedUpdateStatus updates;
    UpdateDialogListener listener{updates};
    int shown = 0;
    QObject::connect(&listener, &UpdateDialogListener::showDialog, [&shown] { ++shown; });

    updates.startCheck();
    updates.setStatus(S::available);
    updates.setStatus(S::available);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(updates.dialogShown());

    updates.startCheck();
    updates.setStatus(S::available);
    EXPECT_EQ(shown, 2);

    // The flag is still set from the second check, yet ready opens the dialog. The repeated ready
    // adds nothing, so the count goes from 2 to 3.
    updates.setStatus(S::downloading);
    updates.setStatus(S::ready);
    updates.setStatus(S::ready);
    EXPECT_EQ(shown, 3);
}

} // namespace
} // namespace brixo
