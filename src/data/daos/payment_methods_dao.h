#pragma once

#include "data/daos/dao_support.h"
#include "data/records/payment_method.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Payment methods (table payment_methods) and their default set. Runs on the database worker.
class PaymentMethodsDao {
public:
    // By sort order.
    [[nodiscard]] std::vector<PaymentMethod> getAllPaymentMethods(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<PaymentMethod>> watchAllPaymentMethods() const;
    [[nodiscard]] WatchQuery<std::vector<PaymentMethod>> watchActivePaymentMethods() const;
    [[nodiscard]] std::optional<PaymentMethod> getPaymentMethodById(Connection& connection,
                                                                    const QString& id) const;
    QString createPaymentMethod(Connection& connection, const PaymentMethodsCompanion& companion) const;
    bool updatePaymentMethod(Connection& connection, const PaymentMethodsCompanion& companion) const;
    // One insert whose primary-key conflict updates the present columns of the existing row.
    void upsertPaymentMethod(Connection& connection, const PaymentMethodsCompanion& companion) const;
    int deletePaymentMethod(Connection& connection, const QString& id) const;
    // Inserts the three built-in methods when the table has no row at all, all of them or none.
    void seedDefaults(Connection& connection) const;
};

} // namespace brixo
