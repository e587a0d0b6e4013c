#include "features/working_turns/turn_dialog_model.h"

#include "core/components/dirty_tracker.h"
#include "core/forms/form_validators.h"
#include "core/services/task_spawner.h"
#include "features/working_turns/current_working_turn.h"
#include "network/commands/mutation_service.h"

namespace brixo {

TurnDialogModel::TurnDialogModel(const QString& amountKey, QObject* parent)
    : QObject(parent)
    , m_amountKey(amountKey) {
    m_form.addControl(amountKey, {}, {validators::required(), validators::min(0)});
    m_form.addControl(QStringLiteral("notes"));
    m_tracker = DirtyTracker::forForm(&m_form);
    connect(&m_form, &FormGroup::statusChanged, this, &TurnDialogModel::canConfirmChanged);
}

CurrentWorkingTurn* TurnDialogModel::turns() const {
    return m_turns;
}

bool TurnDialogModel::canConfirm() const {
    return m_turns && m_form.valid() && !m_busy;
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
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

void TurnDialogModel::confirm() {
    if (!canConfirm())
        return;
    setBusy(true);
    spawn(confirmWith(this, run(*m_turns, amount(), notes()), outcome()));
}

QCoro::Task<> TurnDialogModel::confirmWith(QPointer<TurnDialogModel> self, QCoro::Task<> operation,
                                           Outcome outcome) {
    std::exception_ptr failure;
    try {
        co_await std::move(operation);
    } catch (...) {
        failure = std::current_exception();
    }
    // A dialog closed meanwhile shows nothing.
    if (!self)
        co_return;
    self->setBusy(false);
    if (failure)
        emit self->failed(outcome.failure(failureText(failure)));
    else
        emit self->succeeded(outcome.success);
}

void TurnDialogModel::setBusy(bool busy) {
    m_busy = busy;
    emit busyChanged();
    emit canConfirmChanged();
}

} // namespace brixo
