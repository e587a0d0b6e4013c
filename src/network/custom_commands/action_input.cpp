/*
 * Reads and checks the input of custom actions and turns what is missing or wrong into an
 * exception that carries the key or the id in its text. requireStored also serves after a write
 * that changed no row, to tell a missing row from an unchanged one.
 */
#include "network/custom_commands/action_input.h"

#include "core/exceptions/dao_errors.h"

namespace brixo {

namespace {

// The size goes along because a string_view need not end in a zero byte.
QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

QString notFoundText(EntityType entity) {
    switch (entity) {
    case EntityType::product:
        return QStringLiteral("Producto no encontrado: ");
    case EntityType::ingredient:
        return QStringLiteral("Ingrediente no encontrado: ");
    case EntityType::user:
        return QStringLiteral("Usuario no encontrado: ");
    case EntityType::workingTurn:
        return QStringLiteral("Turno no encontrado: ");
    case EntityType::fixedExpense:
        return QStringLiteral("Gasto fijo no encontrado: ");
    case EntityType::purchase:
        return QStringLiteral("Compra no encontrada: ");
    default:
        return toName(entity) + QStringLiteral(" no encontrado: ");
    }
}

} // namespace

bool requiredBoolean(const OperationData& data, std::string_view key) {
    // Tested first, since the read below would turn a missing key into false.
    if (!data.has(key))
        throw PlainError(QStringLiteral("Field %1 is required").arg(keyText(key)));
    return data.boolean(key, false);
}

void failNotValueName(std::string_view key, const QString& name) {
    throw PlainError(QStringLiteral("Field %1 is not a value name: %2").arg(keyText(key), name));
}

std::optional<QString> actingUserNameOr(const CustomActionCall& call, std::string_view key) {
    // An acting user outranks the name in the data, which is then not read.
    if (call.actingUser)
        return call.actingUser->name;
    return callData(call).optionalText(key);
}

void requireStored(const CustomActionCall& call, EntityType entity, const QString& id) {
    requireRow(call.operations.fetchEntityJson(call.connection, entity, id, false).has_value(),
               notFoundText(entity), id);
}

} // namespace brixo
