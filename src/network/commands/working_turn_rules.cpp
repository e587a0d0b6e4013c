/*
 * Judges whether a working turn may be opened or closed and returns the refusal as an
 * exception_ptr instead of throwing it, which leaves the raising to the caller. The checks run in
 * order and the first that fails gives the refusal, the user being tested ahead of the turn.
 * Nothing here reads or writes storage.
 */
#include "network/commands/working_turn_rules.h"

#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "data/records/working_turn.h"

namespace brixo {

namespace {

bool opensTurns(UserRole role) {
    return role == UserRole::admin || role == UserRole::manager || role == UserRole::cashier;
}

bool supervises(UserRole role) {
    return role == UserRole::admin || role == UserRole::manager;
}

} // namespace

std::exception_ptr openTurnRefusal(const std::optional<ActingUser>& user,
                                   const std::optional<WorkingTurn>& openTurn) {
    if (!user || !opensTurns(user->role))
        return std::make_exception_ptr(AppException::unauthorized());
    if (openTurn)
        return std::make_exception_ptr(AppException::unknown(QVariant(QStringLiteral("There is already an open shift"))));
    return nullptr;
}

std::exception_ptr closeTurnRefusal(const std::optional<ActingUser>& user,
                                    const std::optional<WorkingTurn>& openTurn, const QString& turnId) {
    if (!user)
        return std::make_exception_ptr(AppException::unauthorized());
    // Comes before the role check, so an admin too gets this refusal for another id, and openTurn
    // can be dereferenced below.
    if (!openTurn || openTurn->id != turnId)
        return std::make_exception_ptr(AppException::unknown(QVariant(QStringLiteral("Shift is not open"))));
    // The opener passes whatever role they hold now, while a cashier closing another user's turn
    // is refused.
    if (openTurn->openedByUserId != user->id && !supervises(user->role))
        return std::make_exception_ptr(PlainError(currentL10n().sSoloElCajeroQueAbrioElTurnoO()));
    return nullptr;
}

std::exception_ptr pendingComandasRefusal(qint64 pendingComandas) {
    if (pendingComandas < 1)
        return nullptr;
    return std::make_exception_ptr(
        PlainError(QStringLiteral("No se puede cerrar el turno: hay %1 comanda(s) pendiente(s)").arg(pendingComandas)));
}

} // namespace brixo
