/*
 * Keeps the open working turn of the signed-in session in m_turn and runs the opening and closing
 * of turns. Each auth state change calls rebind, which drops the old watch and, with a user
 * present, starts a new one. Values from the watch and from openTurn and closeTurn all pass
 * through setTurn, which ends loading and emits turnChanged. currentTurn relies on that signal to
 * wait until loading is over.
 */
#include "features/working_turns/current_working_turn.h"

#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "core/router/guards/signed_in_user.h"
#include "core/services/signal_wait.h"
#include "core/services/task_spawner.h"
#include "data/converters/uuid.h"
#include "data/repositories/working_turn_repository.h"
#include "network/commands/working_turn_rules.h"

#include <utility>

namespace brixo {

WorkingTurnViewModel workingTurnViewModel(const WorkingTurn& turn) {
    // The values go in by position, so their order must follow the fields of WorkingTurnViewModel.
    return {turn.id,          turn.openedByUserId,   turn.closedByUserId, turn.startTime, turn.endTime,
            turn.initialCash, turn.accumulatedSales, turn.declaredCash,   turn.notes};
}

CurrentWorkingTurn::CurrentWorkingTurn(WorkingTurnServices services, QObject* parent)
    : WorkingTurnSource(parent)
    , m_services(std::move(services)) {
    connect(&m_services.auth, &AuthSession::authStateChanges, this, &CurrentWorkingTurn::rebind);
}

QCoro::Task<std::optional<WorkingTurnViewModel>> CurrentWorkingTurn::currentTurn() {
    // A loop, because turnChanged is also emitted when loading starts; one signal does not prove
    // that the turn is known.
    while (m_loading) {
        SignalWait changed(this, &CurrentWorkingTurn::turnChanged);
        co_await changed;
    }
    co_return std::optional<WorkingTurnViewModel>(m_turn);
}

void CurrentWorkingTurn::rebind() {
    // The old watch goes first, on sign-out too, so that it does not go on feeding setTurn for the
    // previous session.
    m_watch = {};
    if (!m_services.auth.userNow()) {
        setTurn(std::nullopt);
        return;
    }
    // Raised before listen, because setTurn lowers it again and a first value might come during
    // that call.
    m_loading = true;
    emit turnChanged();
    try {
        auto onTurn = [this](std::optional<WorkingTurn> turn) { setTurn(turn); };
        auto onError = [this](std::exception_ptr error) {
            // The value stays as it was; a reader waiting for it is let go.
            AppLogger::warning(QStringLiteral("Open working turn unreadable: ") + errorText(error));
            m_loading = false;
            emit turnChanged();
        };
        m_watch = m_services.turns()->watchOpenTurn().listen(std::move(onTurn), this, std::move(onError));
    } catch (...) {
        // Covers a throw while the watch is being set up; onError covers errors the stream reports
        // later. Both must end loading and emit, or currentTurn would wait on.
        AppLogger::warning(QStringLiteral("Open working turn unreadable: ") + errorText(std::current_exception()));
        m_loading = false;
        emit turnChanged();
    }
}

QCoro::Task<std::optional<ActingUser>> CurrentWorkingTurn::actingUser() {
    const std::optional<UserViewModel> user = co_await signedInUserOrNone(m_services.auth);
    if (!user)
        co_return std::nullopt;
    co_return ActingUser{user->id, user->name, user->role};
}

QCoro::Task<> CurrentWorkingTurn::openTurn(double initialCash, std::optional<QString> notes) {
    const std::optional<ActingUser> user = co_await actingUser();
    const std::shared_ptr<WorkingTurnRepository> turns = m_services.turns();
    const std::optional<WorkingTurn> open = co_await turns->getOpenTurn();
    // The refusal has to cover a missing user, since user is dereferenced below without another
    // test.
    if (const std::exception_ptr refusal = openTurnRefusal(user, open))
        std::rethrow_exception(refusal);
    WorkingTurn turn{};
    turn.id = generateUuid();
    turn.openedByUserId = user->id;
    turn.startTime = QDateTime::currentDateTime();
    turn.initialCash = initialCash;
    turn.accumulatedSales = 0.0;
    turn.notes = std::move(notes);
    const CommandResult result = co_await turns->create(std::move(turn));
    if (!result.success())
        throw PlainError(result.errorMessage().value_or(QStringLiteral("El servidor rechazó el comando")));
    // Read back so that m_turn holds the stored turn, not the local draft. If the watch then
    // delivers an equal turn, setTurn stays quiet.
    const std::optional<WorkingTurn> opened = co_await turns->getOpenTurn();
    setTurn(opened);
}

// Checks user and open turn first, then pending comandas, and writes only when neither refuses.
// The id is taken by value because it is used after several suspensions.
QCoro::Task<> CurrentWorkingTurn::closeTurn(QString turnId, double declaredCash, std::optional<QString> notes) {
    const std::optional<ActingUser> user = co_await actingUser();
    const std::shared_ptr<WorkingTurnRepository> turns = m_services.turns();
    const std::optional<WorkingTurn> open = co_await turns->getOpenTurn();
    if (const std::exception_ptr refusal = closeTurnRefusal(user, open, turnId))
        std::rethrow_exception(refusal);
    const qint64 pending = co_await m_services.pendingComandas(turnId);
    if (const std::exception_ptr refusal = pendingComandasRefusal(pending))
        std::rethrow_exception(refusal);
    // Named first: GCC 12 destroys an aggregate temporary inside co_await twice.
    TurnClosing closing{user->id, declaredCash, std::move(notes)};
    co_await turns->closeTurn(turnId, std::move(closing));
    // Readers see the closed state at once, without waiting for the watch to deliver it.
    setTurn(std::nullopt);
}

QCoro::Task<ZReport> CurrentWorkingTurn::zReport(QString turnId) {
    co_return co_await m_services.zReport(std::move(turnId));
}

void CurrentWorkingTurn::setTurn(const std::optional<WorkingTurn>& turn) {
    std::optional<WorkingTurnViewModel> value;
    if (turn)
        value = workingTurnViewModel(*turn);
    // The end of loading has to be announced even when the value is the same. After a sign-in with
    // no open turn, m_turn goes from nullopt to nullopt, yet a waiting currentTurn needs the
    // signal to go on.
    const bool wasLoading = std::exchange(m_loading, false);
    // A stream re-run that gives the same turn tells nobody.
    if (value == m_turn && !wasLoading)
        return;
    m_turn = std::move(value);
    emit turnChanged();
}

} // namespace brixo
