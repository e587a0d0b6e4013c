#pragma once

#include "core/session/update_status.h"

#include <QString>

namespace brixo {

class AppLocalizations;

// The line under "check for updates" for the update checker's state.
[[nodiscard]] QString updateStatusText(const AppLocalizations& texts, UpdateStatus status, double progress,
                                       const QString& latestVersion, const QString& error);

} // namespace brixo
