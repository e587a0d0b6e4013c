/*
 * Picks the one localized line for an update state; latestVersion, progress and error each matter
 * in a single state and are ignored in the others.
 */
#include "features/settings/update_status_text.h"

#include "core/l10n/app_localizations.h"

#include <cmath>

namespace brixo {

QString updateStatusText(const AppLocalizations& texts, UpdateStatus status, double progress,
                         const QString& latestVersion, const QString& error) {
    switch (status) {
    case UpdateStatus::idle:
        return texts.sTocaVerificarParaComprobarAhora();
    case UpdateStatus::checking:
        return texts.sVerificando();
    case UpdateStatus::upToDate:
        return texts.sLaAplicacionEstaActualizada();
    case UpdateStatus::available:
        return texts.sVersionArg0Disponible(latestVersion);
    case UpdateStatus::downloading:
        // progress is a fraction of 1 and is cut, not rounded: 0.999 gives 99.9 and shows 99.
        return texts.sDescargandoArg0(qint64(std::trunc(progress * 100)));
    case UpdateStatus::ready:
        return texts.sActualizacionListaParaInstalar();
    case UpdateStatus::installing:
        return texts.sInstalandoActualizacion();
    case UpdateStatus::installed:
        return texts.sActualizacionInstaladaReiniciaLaApp();
    case UpdateStatus::error:
        // Leaves the switch for the fallback below, which prefers the given error text and uses
        // the general message when it is empty.
        break;
    }
    return error.isEmpty() ? texts.sErrorAlVerificar() : error;
}

} // namespace brixo
