#pragma once

#include "data/models/payment_method_model.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

// The only repository without a remote form: every PC works on its own table, which a client's
// replication fills, and the writes are reported as operations (commands to the server on a client).
class PaymentMethodRepository : public ReadOnlyRepository<PaymentMethodModel>,
                                public WatchableRepository<PaymentMethodModel>,
                                public WriteRepository<PaymentMethodModel> {
public:
    // By sort order.
    [[nodiscard]] virtual WatchStream<std::vector<PaymentMethodModel>> watchActive() = 0;
};

} // namespace brixo
