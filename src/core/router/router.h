#pragma once

#include "core/router/route_args.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

class RouteGuard;

// The root stack of pages. A push runs the guards of the route in order (each only when the one before it
// let the navigation through) and enters the route when the last one does. On a sign-in announcement the
// guards of every stacked route run again, bottom first; a route whose guard then cancels leaves the stack
// and one left pending stays.
class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(QStringList stack READ names NOTIFY stackChanged)

public:
    struct Entry {
        int id = 0;
        QString name;
        RouteArgs args;
    };

    using Guards = std::vector<RouteGuard*>;

    explicit Router(QObject* parent = nullptr);

    // The guards that a route carries, for the root stack and for the tab routers inside it.
    void setGuards(const QString& routeName, Guards guards);
    [[nodiscard]] Guards guardsOf(const QString& routeName) const;

    void push(const QString& routeName, RouteArgs args = {});
    void removeWhere(const QStringList& routeNames);
    [[nodiscard]] bool contains(const QString& routeName) const;
    [[nodiscard]] QStringList names() const;
    [[nodiscard]] const std::vector<Entry>& entries() const { return m_entries; }

    // Runs the route's guards; done(true) once all let it through, done(false) at the first cancel.
    void runGuards(const QString& routeName, std::function<void(bool)> done);
    void reevaluateStack();

    // What a page reports to its route: onModeSelected, onConnected, onSetup and onLogin take the value;
    // onBack ignores it. A route without that callback, or an entry no longer stacked, ignores the call.
    Q_INVOKABLE void report(int stackIndex, const QString& callback, bool value = true);
    Q_INVOKABLE bool offers(int stackIndex, const QString& callback) const;

signals:
    void stackChanged();

private:
    void runGuardsFrom(std::shared_ptr<const Guards> guards, std::size_t index, const QString& routeName,
                       std::function<void(bool)> done);
    void removeEntry(int id);

    QHash<QString, Guards> m_guards;
    std::vector<Entry> m_entries;
    int m_nextId = 1;
};

} // namespace brixo
