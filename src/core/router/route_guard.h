#pragma once

#include <QCoroTask>
#include <memory>

namespace brixo {

class PendingNavigation;
class Router;

// Decides whether a navigation may enter its route: it resumes or cancels the navigation, now or later
// (from a page's callback), or leaves it pending.
class RouteGuard {
public:
    virtual ~RouteGuard() = default;
    [[nodiscard]] virtual QCoro::Task<> onNavigation(std::shared_ptr<PendingNavigation> navigation,
                                                     Router& router) = 0;
};

} // namespace brixo
