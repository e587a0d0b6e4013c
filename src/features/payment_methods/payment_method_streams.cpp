/*
 * Starts each repository stream at the first read of its list and afterwards hands out the value
 * that stream last left.
 */
#include "features/payment_methods/payment_method_streams.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/payment_method_repository.h"

namespace brixo {

PaymentMethodStreams::PaymentMethodStreams(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {}

const std::vector<PaymentMethodModel>& PaymentMethodStreams::all() {
    if (!m_allStarted) {
        // Set before follow(), so a read made while it runs cannot start the stream twice.
        m_allStarted = true;
        m_all.follow([this] { return m_repositories.paymentMethodRepository()->watchAll(); }, this,
                     asDelivered, [this] { emit allChanged(); });
    }
    // A reference to the member that deliveries update; a caller that needs a fixed list must copy
    // it.
    return m_all.value;
}

const std::vector<PaymentMethodModel>& PaymentMethodStreams::active() {
    // A flag of its own: reading the active methods does not start the full list.
    if (!m_activeStarted) {
        m_activeStarted = true;
        m_active.follow([this] { return m_repositories.paymentMethodRepository()->watchActive(); }, this,
                        asDelivered, [this] { emit activeChanged(); });
    }
    return m_active.value;
}

} // namespace brixo
