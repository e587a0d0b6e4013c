#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brixo {

class DirtyTracker;

// Catches every attempt to close the dialog or route it guards. A clean one closes one turn of the event
// loop after the attempt; a dirty one asks first (askDiscard, answered through answerDiscard). The route
// closes with the value of the attempt that was caught.
class UnsavedChangesGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(brixo::DirtyTracker* tracker READ tracker WRITE setTracker NOTIFY trackerChanged)

public:
    enum class State { notArmed, armed, prompting, leaving };
    Q_ENUM(State)

    explicit UnsavedChangesGuard(QObject* parent = nullptr);

    // Read at each close attempt; the tracker's isDirty unless a function is set.
    void setIsDirty(std::function<bool()> isDirty);
    [[nodiscard]] DirtyTracker* tracker() const { return m_tracker; }
    void setTracker(DirtyTracker* tracker);
    [[nodiscard]] State state() const { return m_state; }

    // The guard found its route: it arms unless it has none.
    Q_INVOKABLE void attach(bool insideRoute = true);
    // The guard left the screen: a pending resolution stops.
    Q_INVOKABLE void detach();
    // A close attempt with its value. True: the guard took it and the caller must not close; false: the
    // guard does not hold the route, which closes as usual.
    Q_INVOKABLE bool requestClose(const QVariant& value = {});
    // The answer to the discard question: true for "Discard".
    Q_INVOKABLE void answerDiscard(bool discard);

signals:
    void stateChanged();
    void trackerChanged();
    void askDiscard();
    void closeRoute(const QVariant& value);

private:
    void setState(State state);
    void resolve();
    void leave();

    std::function<bool()> m_isDirty;
    DirtyTracker* m_tracker = nullptr;
    State m_state = State::notArmed;
    bool m_attached = false;
    QVariant m_pending;
};

} // namespace brixo
