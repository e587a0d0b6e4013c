#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/payment_method_repository.h"

namespace brixo {

class SyncInterceptor;

// The payment methods of this PC's own database, in every mode (a client's are filled by replication).
// Each write is reported as an operation of its own, without an audit entry, in the write's transaction; on
// a client PC the report then goes to the server as a command. Writes answer with success and no entity id.
class LocalPaymentMethodRepository final : public PaymentMethodRepository {
public:
    LocalPaymentMethodRepository(AppDatabase& database, SyncInterceptor& interceptor);

    // By sort order.
    QCoro::Task<std::vector<PaymentMethodModel>> getAll() override;
    QCoro::Task<std::optional<PaymentMethodModel>> getById(QString id) override;
    WatchStream<std::vector<PaymentMethodModel>> watchAll() override;
    // The active methods by sort order.
    WatchStream<std::vector<PaymentMethodModel>> watchActive() override;
    QCoro::Task<CommandResult> create(PaymentMethodModel model) override;
    // Keeps the stored creation time. A method whose row is gone writes nothing but is still reported.
    QCoro::Task<CommandResult> update(PaymentMethodModel model) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;

private:
    AppDatabase& m_database;
    LocalWriter m_writer;
};

} // namespace brixo
