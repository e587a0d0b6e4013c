#pragma once

#include "core/services/desktop_notifier.h"

namespace brixo {

// Writes each notice to the log, for a desktop without a notification service.
class LogDesktopNotifier final : public DesktopNotifier {
public:
    QCoro::Task<> initialize() override;
    QCoro::Task<> show(DesktopNotice notice) override;
};

} // namespace brixo
