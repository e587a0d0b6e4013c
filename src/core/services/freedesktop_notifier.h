#pragma once

#include "core/services/desktop_notifier.h"

namespace brixo {

// Notices through org.freedesktop.Notifications on the session bus.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    // Whether a notification service is registered on the session bus right now.
    [[nodiscard]] static bool isAvailable();

    // Asks the service for its information: fails when none answers.
    QCoro::Task<> initialize() override;
    QCoro::Task<> show(DesktopNotice notice) override;
};

} // namespace brixo
