#include "data/daos/payment_methods_dao.h"

#include "data/converters/uuid.h"
#include "data/database/connection.h"

#include <QDateTime>
#include <array>

namespace brixo {

namespace {

struct BuiltInMethod {
    const char* label;
    qint64 iconCode;
    qint64 colorValue;
    bool requiresEvidence;
};

constexpr std::array builtInMethods{
    BuiltInMethod{"Efectivo", 0xF266, 0xFF4CAF50, false},
    BuiltInMethod{"Tarjeta", 0xEF8F, 0xFF2196F3, true},
    BuiltInMethod{"Transferencia", 0xEE32, 0xFFFF9800, true},
};

} // namespace

void PaymentMethodsDao::seedDefaults(Connection& connection) const {
    if (!connection.select(QStringLiteral("SELECT 1 FROM payment_methods LIMIT 1")).empty())
        return;
    qint64 sortOrder = 0;
    for (const auto& method : builtInMethods) {
        connection.execute(QStringLiteral("INSERT INTO payment_methods (id, label, icon_code, color_value, "
                                          "requires_evidence, is_built_in, active, sort_order, created_at, "
                                          "updated_at) VALUES (?, ?, ?, ?, ?, 1, 1, ?, ?, NULL)"),
                           {generateUuid(), QString::fromUtf8(method.label), method.iconCode,
                            method.colorValue, qint64(method.requiresEvidence), sortOrder++,
                            QDateTime::currentSecsSinceEpoch()});
    }
}

} // namespace brixo
