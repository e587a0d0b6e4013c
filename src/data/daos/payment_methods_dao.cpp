/*
 * Stores the payment methods through the shared dao helpers and fills an empty table with a
 * default set. The lists and their watch forms go through selectMethods, so the order and the
 * active condition are defined in one place. Seeding can be called repeatedly, because it stops as
 * soon as it finds a row.
 */
#include "data/daos/payment_methods_dao.h"

#include <QDateTime>
#include <array>

namespace brixo {

namespace {

// The label is UTF-8 text held as a plain pointer, which lets the table be constexpr; seedDefaults
// turns it into a QString.
struct BuiltInMethod {
    const char* label;
    qint64 iconCode;
    qint64 colorValue;
    bool requiresEvidence;
};

// The order of the entries matters, as seedDefaults numbers them from it. The colour values need
// 64 bits: 0xFF4CAF50 is 4283215696, above the signed 32-bit limit of 2147483647.
constexpr std::array builtInMethods{
    BuiltInMethod{"Efectivo", 0xF266, 0xFF4CAF50, false},
    BuiltInMethod{"Tarjeta", 0xEF8F, 0xFF2196F3, true},
    BuiltInMethod{"Transferencia", 0xEE32, 0xFFFF9800, true},
};

// Methods that share a sort_order come in no fixed order, since nothing else breaks the tie.
std::vector<PaymentMethod> selectMethods(Connection& connection, bool activeOnly) {
    return dao::selectRecords<PaymentMethodsTable>(
        connection, activeOnly
                        ? QStringLiteral("SELECT * FROM payment_methods WHERE active = 1 ORDER BY sort_order")
                        : QStringLiteral("SELECT * FROM payment_methods ORDER BY sort_order"));
}

} // namespace

std::vector<PaymentMethod> PaymentMethodsDao::getAllPaymentMethods(Connection& connection) const {
    return selectMethods(connection, false);
}

WatchQuery<std::vector<PaymentMethod>> PaymentMethodsDao::watchAllPaymentMethods() const {
    return [](Connection& connection) { return selectMethods(connection, false); };
}

WatchQuery<std::vector<PaymentMethod>> PaymentMethodsDao::watchActivePaymentMethods() const {
    return [](Connection& connection) { return selectMethods(connection, true); };
}

std::optional<PaymentMethod> PaymentMethodsDao::getPaymentMethodById(Connection& connection,
                                                                     const QString& id) const {
    return dao::recordById<PaymentMethodsTable>(connection, id);
}

QString PaymentMethodsDao::createPaymentMethod(Connection& connection,
                                               const PaymentMethodsCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

bool PaymentMethodsDao::updatePaymentMethod(Connection& connection,
                                            const PaymentMethodsCompanion& companion) const {
    return dao::replaceById(connection, companion);
}

void PaymentMethodsDao::upsertPaymentMethod(Connection& connection,
                                            const PaymentMethodsCompanion& companion) const {
    upsertRow(connection, companion);
}

int PaymentMethodsDao::deletePaymentMethod(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, PaymentMethodsTable::info(), id);
}

void PaymentMethodsDao::seedDefaults(Connection& connection) const {
    // One transaction, so that a failing insert leaves no partial default set that no later seed completes.
    connection.transaction([&] {
        // Looks for a row of whatever kind, inactive ones included. A deleted default therefore
        // stays away while another method remains, but emptying the table lets the next call
        // insert the defaults again.
        if (!connection.select(QStringLiteral("SELECT 1 FROM payment_methods LIMIT 1")).empty())
            return;
        qint64 sortOrder = 0;
        // The counter is raised after each use, giving Efectivo 0, Tarjeta 1 and Transferencia 2.
        for (const auto& method : builtInMethods) {
            insertRow(connection,
                      PaymentMethodsCompanion::insert(QString::fromUtf8(method.label),
                                                      {.iconCode = method.iconCode,
                                                       .colorValue = method.colorValue,
                                                       .requiresEvidence = method.requiresEvidence,
                                                       .isBuiltIn = true,
                                                       .active = true,
                                                       .sortOrder = sortOrder++,
                                                       .createdAt = QDateTime::currentDateTime()}));
        }
    });
}

} // namespace brixo
