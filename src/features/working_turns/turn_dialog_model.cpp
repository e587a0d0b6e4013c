/*
 * Holds the amount and notes form behind the turn dialogs and turns a confirmation into one save.
 * Form validity, the busy flag and the presence of a turns object together decide canConfirm,
 * which confirm checks again before it reads the fields and hands run to the base class's save.
 */
#include "features/working_turns/turn_dialog_model.h"

#include "core/components/dirty_tracker.h"
#include "core/forms/form_validators.h"
#include "core/services/task_spawner.h"
#include "features/working_turns/current_working_turn.h"

namespace brixo {

TurnDialogModel::TurnDialogModel(const QString& amountKey, FailureText failureText, QObject* parent)
    : SavingForm(std::move(failureText), parent)
    , m_amountKey(amountKey) {
    m_form.addControl(amountKey, {}, {validators::required(), validators::min(0)});
    m_form.addControl(QStringLiteral("notes"));
    m_tracker = DirtyTracker::forForm(&m_form);
    connect(&m_form, &FormGroup::statusChanged, this, &TurnDialogModel::canConfirmChanged);
    connect(this, &SavingForm::busyChanged, this, &TurnDialogModel::canConfirmChanged);
}

CurrentWorkingTurn* TurnDialogModel::turns() const {
    return m_turns;
}

bool TurnDialogModel::canConfirm() const {
    return m_turns && m_form.valid() && !busy();
}

void TurnDialogModel::setTurns(CurrentWorkingTurn* turns) {
    if (turns == m_turns)
        return;
    m_turns = turns;
    emit turnsChanged();
    emit canConfirmChanged();
}

double TurnDialogModel::amount() const {
    return m_form.control(m_amountKey)->value().toDouble();
}

std::optional<QString> TurnDialogModel::notes() const {
    const QString text = m_form.control(QStringLiteral("notes"))->value().toString();
    // Empty notes become no value; text of blanks only is not trimmed here and is passed on.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

void TurnDialogModel::confirm() {
    if (!canConfirm())
        return;
    // Amount and notes are captured by value now, so typing during the save does not change what
    // is sent.
    Write operation = [this, amount = amount(), notes = notes()] { return run(*m_turns, amount, notes); };
    spawn(runSave(std::move(operation)));
}

void TurnDialogModel::takeSavedValues() {
    m_tracker->reset();
}

} // namespace brixo
