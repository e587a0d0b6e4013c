#pragma once

#include "core/session/user_view_model.h"
#include "features/purchases/purchase_lines.h"

#include <QCoroTask>
#include <optional>
#include <vector>

namespace brixo {

class PurchaseRepository;

// One save of the purchase form: the lines, the notes as typed, who saves and in which turn, and the
// purchase it corrects (none for a new one).
struct PurchaseSave {
    std::vector<PurchaseLineDraft> lines;
    QString notes;
    std::optional<UserViewModel> user;
    std::optional<QString> workingTurnId;
    std::optional<QString> editedId;
};

// Why the save may not start: no lines ("Agrega al menos un artículo a la compra"); nobody signed in (an
// empty message: the form stops silently); a correction by a user who is neither administrator nor
// manager. None when it may.
[[nodiscard]] std::optional<QString> purchaseSaveRefusal(const PurchaseSave& save);

// Writes the purchase through the repository: a new one with its user and turn, a correction with its new
// lines and notes; notes of blanks only are none. A failure is thrown.
[[nodiscard]] QCoro::Task<> savePurchase(PurchaseRepository& repository, PurchaseSave save);

// What a successful save tells: "Compra registrada exitosamente" or "Compra actualizada exitosamente".
[[nodiscard]] QString purchaseSavedMessage(bool editing);

} // namespace brixo
