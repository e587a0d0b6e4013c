#pragma once

#include "core/update/update_state.h"

#include <QList>
#include <QString>

namespace brixo {

class AppLocalizations;

// What the update dialog's buttons do, in the order they stand.
enum class UpdateDialogAction { close, minimize, cancel, later, install, restartNow, downloadNow };

// What the update dialog shows below the announcement.
enum class UpdateDialogExtra { none, progress, installing, ready, installed };

// The update dialog for one state: either the error view, or the announcement (the release notes under a
// heading, or the general text without notes), the status's extra part, and the buttons.
struct UpdateDialogView {
    bool errorView = false;
    QString errorText;
    bool hasNotes = false;
    QString notes;
    UpdateDialogExtra extra = UpdateDialogExtra::none;
    QList<UpdateDialogAction> actions;

    friend bool operator==(const UpdateDialogView&, const UpdateDialogView&) = default;
};

// The notes follow the interface language given by its code, with Spanish as the fall-back.
[[nodiscard]] UpdateDialogView updateDialogView(const UpdateState& state, const QString& languageCode);

// The progress as a whole percentage, the fraction cut off.
[[nodiscard]] int updatePercent(double progress);
// A bar without a percentage runs indeterminately.
[[nodiscard]] bool updateProgressDeterminate(double progress);
// "Descargando..." and, once something arrived, the percentage after it.
[[nodiscard]] QString dialogProgressText(double progress);
[[nodiscard]] QString bannerProgressText(double progress, const AppLocalizations& texts);
[[nodiscard]] bool bannerShown(UpdateStatus status, bool bannerDismissed);

} // namespace brixo
