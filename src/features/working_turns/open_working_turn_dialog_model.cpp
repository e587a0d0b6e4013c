#include "features/working_turns/open_working_turn_dialog_model.h"

#include "core/l10n/l10n.h"
#include "features/working_turns/current_working_turn.h"

namespace brixo {

OpenWorkingTurnDialogModel::OpenWorkingTurnDialogModel(QObject* parent)
    : TurnDialogModel(QStringLiteral("initialCash"), parent) {}

QCoro::Task<> OpenWorkingTurnDialogModel::run(CurrentWorkingTurn& turns, double amount,
                                              std::optional<QString> notes) {
    return turns.openTurn(amount, std::move(notes));
}

TurnDialogModel::Outcome OpenWorkingTurnDialogModel::outcome() const {
    return {currentL10n().sTurnoAbiertoExitosamente(),
            [](const QString& failure) { return currentL10n().sErrorAlAbrirTurnoE(failure); }};
}

} // namespace brixo
