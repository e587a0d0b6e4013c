#include "core/services/desktop_notifier.h"
#include "core/services/log_desktop_notifier.h"

namespace brixo {

// A platform without the freedesktop service: the log line is the notice.
std::unique_ptr<DesktopNotifier> makeDesktopNotifier() {
    return std::make_unique<LogDesktopNotifier>();
}

} // namespace brixo
