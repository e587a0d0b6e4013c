/*
 * Creates, edits, deletes and reorders stored payment methods as coroutines that share one queue,
 * m_turns. Each body waits for its turn, holds it until the body ends, gets the repository and
 * passes a failure on as an app exception. Whatever a write reads first is read inside its turn,
 * so it starts from the rows the writes ahead of it left.
 */
#include "features/payment_methods/payment_method_commands.h"

#include "core/exceptions/rethrow_as_app_exception.h"
#include "data/converters/uuid.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/payment_method_repository.h"
#include "features/payment_methods/payment_method_order.h"

namespace brixo {

PaymentMethodCommands::PaymentMethodCommands(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {}

QCoro::Task<> PaymentMethodCommands::createPaymentMethod(PaymentMethodFields fields,
                                                         std::optional<qint64> sortOrder) {
    co_await m_turns.next();
    // Made right after next(), which has already taken the turn: Held only gives it back. Its
    // destructor does so on a return and on an exception alike; without it the queue would stay
    // busy and later writes would wait forever.
    const WriteTurns::Held turn(m_turns);
    try {
        const std::shared_ptr<PaymentMethodRepository> repository = m_repositories.paymentMethodRepository();
        // Positions count from zero, so with three methods numbered 0 to 2 the new one gets 3.
        // Counting inside the turn lets a second queued creation see the row of the first.
        if (!sortOrder)
            sortOrder = static_cast<qint64>((co_await repository->getAll()).size());
        // The values are positional and must keep the model's field order; the literal false is
        // the built-in flag.
        const PaymentMethodModel method{
            generateUuid(),          fields.label, fields.iconCode, fields.colorValue,
            fields.requiresEvidence, false,        fields.active,   *sortOrder};
        co_await repository->create(method);
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::passOn);
    }
}

QCoro::Task<> PaymentMethodCommands::updatePaymentMethod(QString id, PaymentMethodModel::Changes changes) {
    co_await m_turns.next();
    const WriteTurns::Held turn(m_turns);
    try {
        const std::shared_ptr<PaymentMethodRepository> repository = m_repositories.paymentMethodRepository();
        const std::optional<PaymentMethodModel> stored = co_await repository->getById(id);
        // A deletion queued ahead may have removed the row. The edit then ends without a write and
        // without an error, rather than bringing the method back.
        if (!stored)
            co_return;
        const PaymentMethodModel updated = stored->copyWith(changes);
        co_await repository->update(updated);
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::passOn);
    }
}

QCoro::Task<> PaymentMethodCommands::deletePaymentMethod(QString id) {
    co_await m_turns.next();
    const WriteTurns::Held turn(m_turns);
    try {
        const std::shared_ptr<PaymentMethodRepository> repository = m_repositories.paymentMethodRepository();
        co_await repository->deleteById(id);
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::passOn);
    }
}

QCoro::Task<int> PaymentMethodCommands::reorderPaymentMethods(std::vector<QString> order) {
    co_await m_turns.next();
    const WriteTurns::Held turn(m_turns);
    int written = 0;
    try {
        const std::shared_ptr<PaymentMethodRepository> repository = m_repositories.paymentMethodRepository();
        // Compared with the rows as stored now, which a pass queued behind another must see.
        const std::vector<PaymentMethodModel> stored = co_await repository->getAll();
        // The writes are worked out in full before the first update. With A, B, C stored as 0, 1,
        // 2 and the order A, C, B, only C (1) and B (2) are written and the answer is 2.
        for (const PaymentMethodModel& write : sortOrderWrites(inLocalOrder(stored, order))) {
            co_await repository->update(write);
            ++written;
        }
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::passOn);
    }
    co_return written;
}

} // namespace brixo
