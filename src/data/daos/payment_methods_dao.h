#pragma once

namespace brixo {

class Connection;

// Payment methods (table payment_methods). Runs on the database worker.
class PaymentMethodsDao {
public:
    // Inserts the three built-in methods when the table has no row at all.
    void seedDefaults(Connection& connection) const;
};

} // namespace brixo
