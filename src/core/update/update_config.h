#pragma once

#include "core/services/timer_durations.h"

#include <QString>
#include <QUrl>
#include <chrono>

namespace brixo {

// Where the manifest is served and how often it is checked; the composition root makes the one value.
struct UpdateConfig {
    QUrl manifestUrl;
    std::chrono::milliseconds checkInterval = timerDurations().updateCheckInterval;
};

// The application's own: the release server's manifest, unless BRIXO_UPDATE_MANIFEST_URL names another.
[[nodiscard]] UpdateConfig applicationUpdateConfig();
// "updates" in the application's cache folder.
[[nodiscard]] QString applicationUpdateDownloadFolder();

} // namespace brixo
