/*
 * Keeps the stack of entered pages and asks a route's guards before a page joins it. Each guard
 * gets its own pending navigation, whose outcome either starts the next guard or ends the run, so
 * a pushed page may appear long after push() has returned. Pages answer by stack index and the
 * router forwards the answer to the callbacks stored with the entry. Pending runs hold a plain
 * pointer to the router, which must outlive them.
 */
#include "core/router/router.h"

#include "core/router/pending_navigation.h"
#include "core/router/route_guard.h"
#include "core/services/task_spawner.h"

#include <algorithm>

namespace brixo {

namespace {

// The result points into args and is valid only as long as args is. onBack gives nullptr because
// it takes no value; callers handle it first.
const std::function<void(bool)>* valueCallback(const RouteArgs& args, const QString& name) {
    if (name == u"onModeSelected")
        return &args.onModeSelected;
    if (name == u"onConnected")
        return &args.onConnected;
    if (name == u"onSetup")
        return &args.onSetup;
    if (name == u"onLogin")
        return &args.onLogin;
    return nullptr;
}

} // namespace

Router::Router(QObject* parent)
    : QObject(parent) {}

void Router::setGuards(const QString& routeName, Guards guards) {
    m_guards.insert(routeName, std::move(guards));
}

Router::Guards Router::guardsOf(const QString& routeName) const {
    return m_guards.value(routeName);
}

void Router::push(const QString& routeName, RouteArgs args) {
    // Shared so that the callback stays copyable, as std::function requires, and can still move
    // the arguments into the entry. Moving is sound because a run reports its outcome at most
    // once.
    auto pending = std::make_shared<RouteArgs>(std::move(args));
    runGuards(routeName, [this, routeName, pending](bool entered) {
        if (!entered)
            return;
        m_entries.push_back(Entry{m_nextId++, routeName, std::move(*pending)});
        emit stackChanged();
    });
}

void Router::removeWhere(const QStringList& routeNames) {
    const auto removed =
        std::erase_if(m_entries, [&](const Entry& e) { return routeNames.contains(e.name); });
    if (removed > 0)
        emit stackChanged();
}

bool Router::contains(const QString& routeName) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.name == routeName; });
}

QStringList Router::names() const {
    QStringList names;
    for (const Entry& entry : m_entries)
        names.append(entry.name);
    return names;
}

void Router::runGuards(const QString& routeName, std::function<void(bool)> done) {
    runGuardsFrom(std::make_shared<const Guards>(guardsOf(routeName)), 0, routeName, std::move(done));
}

void Router::runGuardsFrom(std::shared_ptr<const Guards> guards, std::size_t index, const QString& routeName,
                           std::function<void(bool)> done) {
    // With two guards the index goes 0, 1, 2 and the run ends at 2; a route without guards ends at
    // once, since 0 equals the size.
    if (index == guards->size()) {
        done(true);
        return;
    }
    auto navigation =
        std::make_shared<PendingNavigation>(routeName, [this, guards, index, routeName, done](bool entered) {
            if (entered)
                runGuardsFrom(guards, index + 1, routeName, done);
            else
                done(false);
        });
    RouteGuard* guard = (*guards)[index];
    spawn([guard, navigation, this] { return guard->onNavigation(navigation, *this); });
}

void Router::reevaluateStack() {
    // Works on a copy, because a guard may answer immediately and change m_entries during the
    // loop. Ids are used since positions shift: when the bottom entry leaves, the second one moves
    // to index 0 but keeps its id.
    std::vector<std::pair<int, QString>> stacked;
    for (const Entry& entry : m_entries)
        stacked.emplace_back(entry.id, entry.name);
    for (const auto& [id, name] : stacked) {
        const bool stillStacked =
            std::any_of(m_entries.begin(), m_entries.end(), [id = id](const Entry& e) { return e.id == id; });
        if (!stillStacked)
            continue;
        runGuards(name, [this, id = id](bool entered) {
            if (!entered)
                removeEntry(id);
        });
    }
}

void Router::removeEntry(int id) {
    if (std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; }) > 0)
        emit stackChanged();
}

void Router::report(int stackIndex, const QString& callback, bool value) {
    if (stackIndex < 0 || stackIndex >= static_cast<int>(m_entries.size()))
        return;
    // Copied first: the callback may change the stack (and so the entry) while it runs.
    const RouteArgs args = m_entries[static_cast<std::size_t>(stackIndex)].args;
    if (callback == u"onBack") {
        if (args.onBack)
            args.onBack();
        return;
    }
    // An unknown name gives a null pointer and a callback that was not set is empty; both are
    // ignored.
    if (const auto* call = valueCallback(args, callback); call && *call)
        (*call)(value);
}

// Applies the same rules as report(), so a page can tell beforehand whether a report would reach a
// callback.
bool Router::offers(int stackIndex, const QString& callback) const {
    if (stackIndex < 0 || stackIndex >= static_cast<int>(m_entries.size()))
        return false;
    const RouteArgs& args = m_entries[static_cast<std::size_t>(stackIndex)].args;
    if (callback == u"onBack")
        return static_cast<bool>(args.onBack);
    const auto* call = valueCallback(args, callback);
    return call && *call;
}

} // namespace brixo
