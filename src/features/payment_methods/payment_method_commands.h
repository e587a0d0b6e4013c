#pragma once

#include "data/models/payment_method_model.h"
#include "features/payment_methods/write_turns.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class RepositoryProviders;

struct PaymentMethodFields {
    QString label;
    qint64 iconCode = 0;
    qint64 colorValue = 0;
    bool requiresEvidence = false;
    bool active = true;
};

// The four writes of the payment methods. They run one after another in the order they were asked, so a
// reorder pass never interleaves with another pass, a toggle or an edit. Every failure reaches the caller
// as the general AppException carrying the error.
class PaymentMethodCommands : public QObject {
    Q_OBJECT

public:
    explicit PaymentMethodCommands(RepositoryProviders& repositories, QObject* parent = nullptr);

    // A new method that is not built in; without a sort order it goes after the methods stored when its
    // turn comes.
    [[nodiscard]] QCoro::Task<> createPaymentMethod(PaymentMethodFields fields,
                                                    std::optional<qint64> sortOrder = std::nullopt);
    // The stored method with the given fields replaced; nothing for an id that matches no method.
    [[nodiscard]] QCoro::Task<> updatePaymentMethod(QString id, PaymentMethodModel::Changes changes);
    [[nodiscard]] QCoro::Task<> deletePaymentMethod(QString id);
    // Writes sort order = position to each stored method in that order of ids whose sort order differs,
    // one write after another; the stored methods the order does not name follow it. Answers the number
    // of writes. A failure ends the pass; what was written stays written.
    [[nodiscard]] QCoro::Task<int> reorderPaymentMethods(std::vector<QString> order);

private:
    RepositoryProviders& m_repositories;
    WriteTurns m_turns;
};

} // namespace brixo
