#pragma once

#include "core/forms/form_group.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brixo {

class CurrentWorkingTurn;
class DirtyTracker;

// What the open and close dialogs share: a form of an amount (required, at least 0) and notes, and a
// confirmation that ends in one success or one failure text for the dialog's snackbar; the form keeps its
// values after a failure.
class TurnDialogModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("core/components/dirty_tracker.h")
    Q_MOC_INCLUDE("features/working_turns/current_working_turn.h")
    Q_PROPERTY(brixo::CurrentWorkingTurn* turns READ turns WRITE setTurns NOTIFY turnsChanged)
    Q_PROPERTY(brixo::FormGroup* form READ form CONSTANT)
    Q_PROPERTY(brixo::DirtyTracker* tracker READ tracker CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged)

public:
    TurnDialogModel(const QString& amountKey, QObject* parent);

    [[nodiscard]] CurrentWorkingTurn* turns() const;
    void setTurns(CurrentWorkingTurn* turns);
    [[nodiscard]] FormGroup* form() { return &m_form; }
    [[nodiscard]] DirtyTracker* tracker() const { return m_tracker; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool canConfirm() const;

    Q_INVOKABLE void confirm();

signals:
    void turnsChanged();
    void busyChanged();
    void canConfirmChanged();
    void succeeded(const QString& message);
    void failed(const QString& message);

protected:
    struct Outcome {
        QString success;
        std::function<QString(const QString& failure)> failure;
    };
    [[nodiscard]] double amount() const;
    [[nodiscard]] std::optional<QString> notes() const;
    // The operation of the dialog, run with the form's values.
    [[nodiscard]] virtual QCoro::Task<> run(CurrentWorkingTurn& turns, double amount,
                                            std::optional<QString> notes) = 0;
    [[nodiscard]] virtual Outcome outcome() const = 0;

private:
    static QCoro::Task<> confirmWith(QPointer<TurnDialogModel> self, QCoro::Task<> operation, Outcome outcome);
    void setBusy(bool busy);

    FormGroup m_form;
    DirtyTracker* m_tracker = nullptr;
    QString m_amountKey;
    QPointer<CurrentWorkingTurn> m_turns;
    bool m_busy = false;
};

} // namespace brixo
