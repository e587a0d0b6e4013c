#pragma once

#include <functional>

namespace brixo {

// The callbacks through which the set-up pages report their outcome; the guards that push those pages
// decide what follows. Empty members are not offered by the page (an absent onBack hides the back action).
struct RouteArgs {
    std::function<void(bool)> onModeSelected;
    std::function<void(bool)> onConnected;
    std::function<void(bool)> onSetup;
    std::function<void(bool)> onLogin;
    std::function<void()> onBack;
};

} // namespace brixo
