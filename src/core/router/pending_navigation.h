#pragma once

#include <QString>
#include <functional>

namespace brixo {

// One navigation waiting on one guard. It is settled exactly once, by resume() or cancel(); later calls do
// nothing, so a callback that arrives after its navigation was settled is harmless.
class PendingNavigation {
public:
    using Settled = std::function<void(bool entered)>;

    PendingNavigation(QString routeName, Settled onSettled);

    [[nodiscard]] const QString& routeName() const { return m_routeName; }
    [[nodiscard]] bool isSettled() const { return m_settled; }
    void resume() { settle(true); }
    void cancel() { settle(false); }

private:
    void settle(bool entered);

    QString m_routeName;
    Settled m_onSettled;
    bool m_settled = false;
};

} // namespace brixo
