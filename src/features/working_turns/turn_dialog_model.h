#pragma once

#include "core/forms/form_group.h"
#include "core/forms/saving_form.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

class CurrentWorkingTurn;
class DirtyTracker;

// What the open and close dialogs share: a form of an amount (required, at least 0) and notes, and a
// confirmation that ends in saved(success text) or failed(failure text) for the dialog's snackbar; the form
// keeps its values after a failure, and a success makes them the unchanged ones.
class TurnDialogModel : public SavingForm {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("core/components/dirty_tracker.h")
    Q_MOC_INCLUDE("features/working_turns/current_working_turn.h")
    Q_PROPERTY(brixo::CurrentWorkingTurn* turns READ turns WRITE setTurns NOTIFY turnsChanged)
    Q_PROPERTY(brixo::FormGroup* form READ form CONSTANT)
    Q_PROPERTY(brixo::DirtyTracker* tracker READ tracker CONSTANT)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged)

public:
    TurnDialogModel(const QString& amountKey, FailureText failureText, QObject* parent);

    [[nodiscard]] CurrentWorkingTurn* turns() const;
    void setTurns(CurrentWorkingTurn* turns);
    [[nodiscard]] FormGroup* form() { return &m_form; }
    [[nodiscard]] DirtyTracker* tracker() const { return m_tracker; }
    [[nodiscard]] bool canConfirm() const;

    Q_INVOKABLE void confirm();

signals:
    void turnsChanged();
    void canConfirmChanged();

protected:
    [[nodiscard]] double amount() const;
    [[nodiscard]] std::optional<QString> notes() const;
    // The operation of the dialog, run with the form's values.
    [[nodiscard]] virtual QCoro::Task<> run(CurrentWorkingTurn& turns, double amount,
                                            std::optional<QString> notes) = 0;

private:
    void takeSavedValues() override;

    FormGroup m_form;
    DirtyTracker* m_tracker = nullptr;
    QString m_amountKey;
    QPointer<CurrentWorkingTurn> m_turns;
};

} // namespace brixo
