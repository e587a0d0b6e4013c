/*
 * Runs one write in the background and reports its end to an editor that may by then be gone or
 * show other values.
 */
#include "core/forms/saving_form.h"

#include <QPointer>

namespace brixo {

SavingForm::SavingForm(FailureText failureText, QObject* parent)
    : QObject(parent)
    , m_failureText(std::move(failureText)) {}

QCoro::Task<> SavingForm::runSave(Write write) {
    // The editor can be deleted while the write is awaited; this pointer then turns null, and no
    // member may be touched.
    QPointer<SavingForm> self(this);
    // forgetRunningSave() raises m_saveRound, so a save begun in round 0 finds 1 at its end and
    // reports nothing.
    const int round = m_saveRound;
    setBusy(true);
    std::exception_ptr failure;
    try {
        co_await write();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (m_saveRound != round)
        co_return;
    if (failure) {
        emit failed(m_failureText(failure));
        co_return;
    }
    takeSavedValues();
    emit saved(savedMessage());
}

void SavingForm::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo
