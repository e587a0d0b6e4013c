#pragma once

#include "core/session/session_services.h"
#include "data/daos/sales_records.h"
#include "data/database/watch_handle.h"
#include "network/commands/acting_user.h"

#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace brixo {

class WorkingTurnRepository;
struct WorkingTurn;

// What the working-turn state reads; owned by the application scope.
struct WorkingTurnServices {
    AuthSession& auth;
    // The working-turn repository of the current mode.
    std::function<std::shared_ptr<WorkingTurnRepository>()> turns;
    // The comandas of a turn that are neither delivered nor cancelled.
    std::function<QCoro::Task<qint64>(QString turnId)> pendingComandas;
    // The turn's Z report: its sales by method, the cash sales and the cash expected in the drawer.
    std::function<QCoro::Task<ZReport>(QString turnId)> zReport;
};

[[nodiscard]] WorkingTurnViewModel workingTurnViewModel(const WorkingTurn& turn);

// The installation's open working turn, or none while nobody is signed in. It follows the open-turn stream
// of the repository of the current mode, bound again at every sign-in, sign-out and mode change, so a turn
// opened or closed on another PC arrives here by itself.
class CurrentWorkingTurn : public WorkingTurnSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(bool loading READ loading NOTIFY turnChanged)
    Q_PROPERTY(bool open READ open NOTIFY turnChanged)

public:
    explicit CurrentWorkingTurn(WorkingTurnServices services, QObject* parent = nullptr);

    QCoro::Task<std::optional<WorkingTurnViewModel>> currentTurn() override;
    [[nodiscard]] std::optional<WorkingTurnViewModel> turnNow() const override { return m_turn; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool open() const { return m_turn.has_value(); }

    // Fails, changing nothing, when the signed-in user may not open one or a turn is open.
    [[nodiscard]] QCoro::Task<> openTurn(double initialCash, std::optional<QString> notes);
    // turnId is the turn the caller shows; fails unless it is still the open one and the user may close it.
    [[nodiscard]] QCoro::Task<> closeTurn(QString turnId, double declaredCash, std::optional<QString> notes);
    [[nodiscard]] QCoro::Task<ZReport> zReport(QString turnId);

    // Drops the current stream and follows the one of the signed-in user's mode.
    void rebind();

private:
    [[nodiscard]] QCoro::Task<std::optional<ActingUser>> actingUser();
    void setTurn(const std::optional<WorkingTurn>& turn);

    WorkingTurnServices m_services;
    std::optional<WorkingTurnViewModel> m_turn;
    bool m_loading = false;
    WatchHandle m_watch;
};

} // namespace brixo
