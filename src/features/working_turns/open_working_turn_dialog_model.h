#pragma once

#include "features/working_turns/turn_dialog_model.h"

namespace brixo {

// The open dialog: the starting cash and notes of a new turn.
class OpenWorkingTurnDialogModel : public TurnDialogModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OpenWorkingTurnDialogModel(QObject* parent = nullptr);

protected:
    QCoro::Task<> run(CurrentWorkingTurn& turns, double amount, std::optional<QString> notes) override;
    [[nodiscard]] QString savedMessage() const override;
};

} // namespace brixo
