/*
 * Decides when a status change opens the update dialog. Each statusChanged runs follow(), which
 * lets the pure updateDialogStep() compare the new status with the remembered one, and then emits
 * showDialog() if a step came out.
 */
#include "features/shell/update_dialog_listener.h"

namespace brixo {

UpdateDialogStep updateDialogStep(std::optional<UpdateStatus> previous, UpdateStatus next, bool dialogShown) {
    if (next == UpdateStatus::available && !dialogShown)
        return UpdateDialogStep::markShownAndShow;
    // An empty previous also differs from ready, so a first status of ready opens the dialog too.
    if (next == UpdateStatus::ready && previous != UpdateStatus::ready)
        return UpdateDialogStep::show;
    return UpdateDialogStep::none;
}

UpdateDialogListener::UpdateDialogListener(UpdateStatusSource& updates, QObject* parent)
    : QObject(parent)
    , m_updates(updates) {
    connect(&m_updates, &UpdateStatusSource::statusChanged, this, &UpdateDialogListener::follow);
}

void UpdateDialogListener::follow() {
    const UpdateStatus next = m_updates.status();
    const UpdateDialogStep step = updateDialogStep(m_previous, next, m_updates.dialogShown());
    // Stored before anything is emitted, so a status change raised from a slot is compared with
    // this status.
    m_previous = next;
    if (step == UpdateDialogStep::markShownAndShow)
        m_updates.markDialogShown();
    if (step != UpdateDialogStep::none)
        emit showDialog();
}

} // namespace brixo
