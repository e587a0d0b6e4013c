/*
 * Shows the figures of the open turn and closes that turn with the counted cash. load copies the
 * turn's own values at once and spawns readCash for the rest, so turnRead fires a second time when
 * the report arrives. run later closes the turn whose id load stored.
 */
#include "features/working_turns/close_working_turn_dialog_model.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "features/working_turns/current_working_turn.h"
#include "network/commands/mutation_service.h"

namespace brixo {

CloseWorkingTurnDialogModel::CloseWorkingTurnDialogModel(QObject* parent)
    : TurnDialogModel(
          QStringLiteral("declaredCash"),
          [](const std::exception_ptr& failure) {
              return currentL10n().sErrorAlCerrarTurnoE(failureText(failure));
          },
          parent) {}

void CloseWorkingTurnDialogModel::load() {
    const std::optional<WorkingTurnViewModel> turn = turns() ? turns()->turnNow() : std::nullopt;
    if (!turn)
        return;
    m_turnId = turn->id;
    m_initialCash = turn->initialCash;
    m_accumulatedSales = turn->accumulatedSales;
    // Stands in until the report is read: a turn started with 100 shows 100 expected at first.
    m_expectedCash = turn->initialCash;
    emit turnRead();
    spawn(readCash(this, turns()->zReport(m_turnId)));
}

// Static, with a guarded pointer, because the dialog may be destroyed while the read waits.
QCoro::Task<> CloseWorkingTurnDialogModel::readCash(QPointer<CloseWorkingTurnDialogModel> self,
                                                    QCoro::Task<ZReport> read) {
    const ZReport report = co_await std::move(read);
    if (!self)
        co_return;
    self->m_cashSales = report.cashSales;
    self->m_expectedCash = report.expectedCash;
    emit self->turnRead();
}

QCoro::Task<> CloseWorkingTurnDialogModel::run(CurrentWorkingTurn& turns, double amount,
                                               std::optional<QString> notes) {
    // The stored id ties the closing to the turn whose figures were shown, not to whichever is
    // open by now.
    return turns.closeTurn(m_turnId, amount, std::move(notes));
}

QString CloseWorkingTurnDialogModel::savedMessage() const {
    return currentL10n().sTurnoCerradoExitosamente();
}

} // namespace brixo
