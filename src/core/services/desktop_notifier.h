#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

namespace brixo {

// One desktop notification. The same id replaces the earlier notice where the platform supports it.
struct DesktopNotice {
    int id = 0;
    QString title;
    QString body;
    QString channelName;
    QString channelDescription;

    friend bool operator==(const DesktopNotice&, const DesktopNotice&) = default;
};

// The desktop's notification facility: initialised once, then shows notices. Failures are thrown.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    [[nodiscard]] virtual QCoro::Task<> initialize() = 0;
    [[nodiscard]] virtual QCoro::Task<> show(DesktopNotice notice) = 0;
};

// On Linux the freedesktop notification service of the session bus, when one is running; otherwise a log
// line per notice, so that a headless PC loses nothing but the popup.
[[nodiscard]] std::unique_ptr<DesktopNotifier> makeDesktopNotifier();

} // namespace brixo
