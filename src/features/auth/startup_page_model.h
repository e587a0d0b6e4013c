#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brixo {

class Router;
class StartupServices;

// What every start-up page model shares: the services it acts on and the route it reports its outcome to.
// A page never navigates; it calls its route's callbacks and the guard that pushed it decides.
class StartupPageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("core/router/router.h")
    Q_MOC_INCLUDE("features/auth/startup_services.h")
    Q_PROPERTY(brixo::StartupServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(brixo::Router* router READ router WRITE setRouter NOTIFY routeChanged)
    Q_PROPERTY(int stackIndex READ stackIndex WRITE setStackIndex NOTIFY routeChanged)

public:
    // Stands for the route in tests: the callback's name ("onLogin", ...; "close" for leaving) and value.
    using Reporter = std::function<void(const QString& callback, bool value)>;

    using QObject::QObject;

    [[nodiscard]] StartupServices* services() const;
    void setServices(StartupServices* services);
    [[nodiscard]] Router* router() const;
    void setRouter(Router* router);
    [[nodiscard]] int stackIndex() const { return m_stackIndex; }
    void setStackIndex(int index);
    void setReporter(Reporter reporter) { m_reporter = std::move(reporter); }

    // Whether the route offers the callback.
    [[nodiscard]] Q_INVOKABLE bool offers(const QString& callback) const;

signals:
    void servicesChanged();
    void routeChanged();

protected:
    void report(const QString& callback, bool value = true);
    // Takes the page off the stack, as a back button does where the route offers no onBack.
    void closePage();
    // Called once the services are known.
    virtual void start() {}

private:
    QPointer<StartupServices> m_services;
    QPointer<Router> m_router;
    int m_stackIndex = -1;
    Reporter m_reporter;
};

} // namespace brixo
