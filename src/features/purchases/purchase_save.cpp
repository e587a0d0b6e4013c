/*
 * Decides whether a purchase form may be saved, writes it, and words the success message.
 * purchaseSaveRefusal is the check to run before savePurchase, which does not repeat it.
 */
#include "features/purchases/purchase_save.h"

#include "core/l10n/l10n.h"
#include "data/repositories/purchase_repository.h"

namespace brixo {

// The first failing check wins. Callers must test for none and not for empty text, since an empty
// message is a refusal too.
std::optional<QString> purchaseSaveRefusal(const PurchaseSave& save) {
    const AppLocalizations& texts = currentL10n();
    if (save.lines.empty())
        return texts.sAgregaAlMenosUnArticuloALaCompra();
    if (!save.user)
        return QString();
    const bool manages = save.user->role == UserRole::admin || save.user->role == UserRole::manager;
    if (save.editedId && !manages)
        return texts.sSoloAdministradoresYGerentesPuedenEditarCompras();
    return std::nullopt;
}

// The coroutine owns its copy of the save, but holds the repository by reference, so the
// repository must outlive the task.
QCoro::Task<> savePurchase(PurchaseRepository& repository, PurchaseSave save) {
    const QString trimmed = save.notes.trimmed();
    std::optional<QString> notes = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    std::vector<PurchaseItemInput> items = purchaseItemInputs(save.lines);
    // A correction passes neither user nor turn.
    if (save.editedId) {
        QCoro::Task<> updating =
            repository.updatePurchase(*save.editedId, std::move(items), std::move(notes));
        co_await std::move(updating);
        co_return;
    }
    QCoro::Task<QString> creating = repository.createPurchase(
        {std::move(items), std::move(notes), save.user ? save.user->id : QString(), save.workingTurnId});
    (void)co_await std::move(creating);
}

QString purchaseSavedMessage(bool editing) {
    return editing ? currentL10n().sCompraActualizadaExitosamente()
                   : currentL10n().sCompraRegistradaExitosamente();
}

} // namespace brixo
