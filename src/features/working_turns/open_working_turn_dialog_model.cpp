/*
 * Fills in what the shared turn dialog leaves open for starting a turn: the key of its amount
 * field, the localized texts for failure and success, and the openTurn call. The base class owns
 * the form and decides when run is called.
 */
#include "features/working_turns/open_working_turn_dialog_model.h"

#include "core/l10n/l10n.h"
#include "features/working_turns/current_working_turn.h"
#include "network/commands/mutation_service.h"

namespace brixo {

OpenWorkingTurnDialogModel::OpenWorkingTurnDialogModel(QObject* parent)
    : TurnDialogModel(
          QStringLiteral("initialCash"),
          [](const std::exception_ptr& failure) {
              return currentL10n().sErrorAlAbrirTurnoE(failureText(failure));
          },
          parent) {}

QCoro::Task<> OpenWorkingTurnDialogModel::run(CurrentWorkingTurn& turns, double amount,
                                              std::optional<QString> notes) {
    return turns.openTurn(amount, std::move(notes));
}

QString OpenWorkingTurnDialogModel::savedMessage() const {
    return currentL10n().sTurnoAbiertoExitosamente();
}

} // namespace brixo
