/*
 * Pure functions that turn an update state into what the dialog and the banner show.
 * updateDialogView() settles an error first and returns, then picks notes, extra part and buttons
 * by status. The text helpers share one test for whether there is a percentage to print.
 */
#include "features/shell/update_views.h"

#include "core/l10n/app_localizations.h"

#include <cmath>

namespace brixo {

namespace {

// A missing manifest counts as postponable; only one marked mandatory takes the later button away.
bool postponable(const UpdateState& state) {
    return !state.manifest || !state.manifest->mandatory();
}

} // namespace

UpdateDialogView updateDialogView(const UpdateState& state, const QString& languageCode) {
    UpdateDialogView view;
    if (state.status == UpdateStatus::error) {
        // An error view carries no notes and no extra part, even when the state has a manifest.
        view.errorView = true;
        view.errorText = state.error.value_or(QStringLiteral("Error desconocido"));
        view.actions = {UpdateDialogAction::close};
        return view;
    }
    view.hasNotes = state.manifest && state.manifest->hasReleaseNotes();
    if (view.hasNotes)
        view.notes = state.manifest->releaseNotesFor(languageCode);
    using Action = UpdateDialogAction;
    switch (state.status) {
    case UpdateStatus::downloading:
    case UpdateStatus::installing:
        view.extra = state.status == UpdateStatus::downloading ? UpdateDialogExtra::progress
                                                               : UpdateDialogExtra::installing;
        view.actions = {Action::minimize, Action::cancel};
        break;
    case UpdateStatus::ready:
        view.extra = UpdateDialogExtra::ready;
        view.actions = {Action::later, Action::install};
        break;
    case UpdateStatus::installed:
        view.extra = UpdateDialogExtra::installed;
        view.actions = {Action::later, Action::restartNow};
        break;
    // The remaining statuses keep extra at none and offer the download, with later in front of it
    // if the update can wait.
    default:
        if (postponable(state))
            view.actions.append(Action::later);
        view.actions.append(Action::downloadNow);
        break;
    }
    return view;
}

int updatePercent(double progress) {
    // Rounding down keeps 100 for the end: 0.999 gives 99 and 1.0 gives 100. A progress of 0.004
    // gives 0 but still counts as determinate.
    return int(std::floor(progress * 100));
}

bool updateProgressDeterminate(double progress) {
    return progress > 0;
}

QString dialogProgressText(double progress) {
    const QString text = QStringLiteral("Descargando...");
    return updateProgressDeterminate(progress) ? text + QStringLiteral(" %1%").arg(updatePercent(progress))
                                               : text;
}

QString bannerProgressText(double progress, const AppLocalizations& texts) {
    return updateProgressDeterminate(progress)
               ? QStringLiteral("Descargando actualización... %1%").arg(updatePercent(progress))
               : texts.sDescargandoActualizacion();
}

bool bannerShown(UpdateStatus status, bool bannerDismissed) {
    return status == UpdateStatus::downloading && !bannerDismissed;
}

} // namespace brixo
