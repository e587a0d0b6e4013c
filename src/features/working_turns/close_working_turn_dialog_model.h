#pragma once

#include "data/daos/sales_records.h"
#include "features/working_turns/turn_dialog_model.h"

namespace brixo {

// The close dialog of the turn open when it was shown: its sales in every method, the starting cash and the
// cash sales that add up to the cash expected in the drawer (read once, when the dialog opens), and the
// counted cash with notes.
class CloseWorkingTurnDialogModel : public TurnDialogModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString turnId READ turnId NOTIFY turnRead)
    Q_PROPERTY(double initialCash READ initialCash NOTIFY turnRead)
    Q_PROPERTY(double accumulatedSales READ accumulatedSales NOTIFY turnRead)
    Q_PROPERTY(double cashSales READ cashSales NOTIFY turnRead)
    Q_PROPERTY(double expectedCash READ expectedCash NOTIFY turnRead)

public:
    explicit CloseWorkingTurnDialogModel(QObject* parent = nullptr);

    [[nodiscard]] QString turnId() const { return m_turnId; }
    [[nodiscard]] double initialCash() const { return m_initialCash; }
    [[nodiscard]] double accumulatedSales() const { return m_accumulatedSales; }
    [[nodiscard]] double cashSales() const { return m_cashSales; }
    [[nodiscard]] double expectedCash() const { return m_expectedCash; }

    // Takes the open turn as it is now; the cash figures follow once read.
    Q_INVOKABLE void load();

signals:
    void turnRead();

protected:
    QCoro::Task<> run(CurrentWorkingTurn& turns, double amount, std::optional<QString> notes) override;
    [[nodiscard]] QString savedMessage() const override;

private:
    static QCoro::Task<> readCash(QPointer<CloseWorkingTurnDialogModel> self, QCoro::Task<ZReport> read);

    QString m_turnId;
    double m_initialCash = 0;
    double m_accumulatedSales = 0;
    double m_cashSales = 0;
    double m_expectedCash = 0;
};

} // namespace brixo
