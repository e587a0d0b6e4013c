/*
 * Turns the signed-in user, the open turn, the filter and two database watches into board rows.
 * rebuild() drops everything and reads the turn, the turn leads to the areas watch, and each areas
 * list opens the comandas watch, whose lists reach the rows through showEntries(). A filter change
 * re-enters at the last watch only. User actions go the other way, through the service or the
 * commands, and don't touch the rows themselves. Coroutines that outlive a change are recognised
 * by generation counters, one for the board and one for the area choices.
 */
#include "features/comandas/comanda_board_model.h"

#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/notifications/notification_center.h"
#include "core/services/comanda_service.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/area_commands.h"
#include "data/providers/comanda_commands.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/comandas_repository.h"
#include "features/comandas/comandas_filter.h"

#include <QQmlEngine>

namespace brixo {
namespace {

struct ViewerRights {
    bool manage = false;
    bool deliver = false;
    bool reorder = false;
};

ViewerRights rightsOf(const std::optional<UserViewModel>& viewer) {
    const std::optional<UserRole> role = viewer ? std::optional(viewer->role) : std::nullopt;
    return {hasComandaRight(role, ComandaRight::manageStatus), hasComandaRight(role, ComandaRight::deliver),
            hasComandaRight(role, ComandaRight::reorder)};
}

std::shared_ptr<ComandaCardListModel> newCards() {
    // QML may still hold the delegates of a group that goes away; the model ends after them.
    auto* cards = new ComandaCardListModel;
    // The card models have no parent and reach QML through CardsRole. Without explicit C++
    // ownership the QML engine might collect one that a row still holds.
    QQmlEngine::setObjectOwnership(cards, QQmlEngine::CppOwnership);
    return {cards, [](ComandaCardListModel* model) { model->deleteLater(); }};
}

// Awaits an action and turns its failure into a notification, so the spawned task ends normally.
// The action is taken by value and so lives in this coroutine's frame until it is done.
QCoro::Task<> guarded(NotificationCenter* notifications, QCoro::Task<> action) {
    try {
        co_await std::move(action);
    } catch (const AppException& error) {
        notifications->notify(error);
    } catch (const std::exception& error) {
        notifications->notify(AppException::unknown(error));
    }
}

// Reads the comanda again so that the service gets its present state, not the card's. One that no
// longer exists ends the task silently. The shared pointer keeps the repository alive across the
// awaits even if the providers replace theirs.
QCoro::Task<> cancelTask(ComandaService& service, std::shared_ptr<ComandasRepository> repository, QString id,
                         QString reason) {
    const std::optional<Comanda> comanda = co_await repository->getById(id);
    if (!comanda)
        co_return;
    co_await service.cancelComanda(*comanda, reason);
}

QCoro::Task<> reorderTask(ComandaService& service, QString areaId, QStringList ids) {
    co_await service.reorderComandasInArea(areaId, ids);
}

} // namespace

ComandaBoardModel::ComandaBoardModel(Dependencies dependencies, QObject* parent)
    : KeyedListModel<BoardGroupRow>(parent)
    , m_deps(dependencies) {
    connect(&m_deps.auth, &AuthSession::userChanged, this, &ComandaBoardModel::rebuild);
    connect(&m_deps.auth, &AuthSession::authStateChanges, this, &ComandaBoardModel::rebuild);
    connect(&m_deps.turns, &WorkingTurnSource::turnChanged, this, &ComandaBoardModel::rebuild);
    connect(&m_deps.repositories, &RepositoryProviders::repositoriesChanged, this,
            &ComandaBoardModel::rebuild);
    // The turn and the areas don't depend on the filter, so their watch stays. viewerChanged is
    // needed because reorderMode reads the filter's status.
    connect(&m_deps.filter, &ComandasFilterNotifier::filterChanged, this, [this] {
        emit viewerChanged();
        subscribeComandas();
    });
    connect(&m_deps.areaCommands, &AreaCommands::areasChanged, this, &ComandaBoardModel::loadAreaChoices);
    rebuild();
    loadAreaChoices();
}

ComandaBoardModel::~ComandaBoardModel() = default;

bool ComandaBoardModel::showFilterBar() const {
    const auto viewer = m_deps.auth.userNow();
    return viewer && viewer->role != UserRole::waiter;
}

bool ComandaBoardModel::showAreaSelector() const {
    const auto viewer = m_deps.auth.userNow();
    // showFilterBar() is false without a viewer, so it must come first: it guards the dereference.
    return showFilterBar() && viewer->role != UserRole::areaWorker;
}

// reorder() sends the ids of the shown cards as the area's sequence, so a list narrowed by status
// would cover only part of the area.
bool ComandaBoardModel::reorderMode() const {
    return rightsOf(m_deps.auth.userNow()).reorder &&
           m_deps.filter.filter().status == ComandaFilterStatus::all;
}

QVariantList ComandaBoardModel::areaChoices() const {
    QVariantList choices;
    for (const Area& area : m_areaChoices)
        choices.append(QVariantMap{{QStringLiteral("id"), area.id}, {QStringLiteral("name"), area.name}});
    return choices;
}

ComandaCardListModel* ComandaBoardModel::cardsOf(const QString& areaId) const {
    for (const auto& row : rows())
        if (row.area.id == areaId)
            return row.cards.get();
    return nullptr;
}

QVariant ComandaBoardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BoardGroupRow& row = rowAt(index.row());
    switch (role) {
    case AreaIdRole:
        return row.area.id;
    case AreaNameRole:
        return row.area.name;
    case CardsRole:
        return QVariant::fromValue(static_cast<QObject*>(row.cards.get()));
    default:
        return {};
    }
}

QHash<int, QByteArray> ComandaBoardModel::roleNames() const {
    return {{AreaIdRole, "areaId"}, {AreaNameRole, "areaName"}, {CardsRole, "cards"}};
}

// Emits only on a real change. An error text replaces nothing in the rows: cards already shown
// stay beside it.
void ComandaBoardModel::setState(bool loading, QString errorText) {
    if (loading == m_loading && errorText == m_errorText)
        return;
    m_loading = loading;
    m_errorText = std::move(errorText);
    emit stateChanged();
}

void ComandaBoardModel::failed(std::exception_ptr error) {
    setState(false, friendlyErrorMessage(currentL10n(), error));
}

// Starts the chain again from the turn. The watches stop and the turn id is cleared first, so
// subscribeComandas() does nothing until the new run has found its turn. Rows stay in place under
// the loading flag, except that a signed-out session empties them at once.
void ComandaBoardModel::rebuild() {
    const int generation = ++m_generation;
    m_areasWatch.stop();
    m_comandasWatch.stop();
    m_turnId.reset();
    emit viewerChanged();
    const auto rights = rightsOf(m_deps.auth.userNow());
    // The old cards stay visible while the new list loads, so they must follow the new user's
    // rights straight away.
    for (const auto& row : rows())
        row.cards->setRights(rights.manage, rights.deliver);
    if (!m_deps.auth.userNow()) {
        showEntries({});
        setState(false, {});
        return;
    }
    setState(true, {});
    spawn(openTurnThenAreas(this, generation));
}

// Static with a QPointer because the model may be destroyed during the await; a member coroutine
// would then resume on a dead object.
QCoro::Task<> ComandaBoardModel::openTurnThenAreas(QPointer<ComandaBoardModel> self, int generation) {
    WorkingTurnSource& turns = self->m_deps.turns;
    std::optional<WorkingTurnViewModel> turn;
    std::exception_ptr error;
    try {
        turn = co_await turns.currentTurn();
    } catch (...) {
        error = std::current_exception();
    }
    // Checked before the error is looked at, so an outdated run can't report its failure over a
    // newer one. If two rebuilds run in a row, the first resumes with generation 1, finds 2 and
    // stops.
    if (!self || generation != self->m_generation)
        co_return;
    if (error) {
        self->failed(error);
        co_return;
    }
    // No turn, or one already closed, is an empty board and not an error.
    if (!turn || !turn->isOpen()) {
        self->showEntries({});
        self->setState(false, {});
        co_return;
    }
    self->m_turnId = turn->id;
    ComandaBoardModel* board = self;
    try {
        board->m_areasWatch = board->m_deps.repositories.areasRepository()->watchAll().listen(
            [board](std::vector<Area> areas) {
                board->m_areas = std::move(areas);
                // Every new areas list reopens the comandas watch, as both the queried ids and the
                // area names on the rows may have changed.
                board->subscribeComandas();
            },
            board, [board](std::exception_ptr e) { board->failed(e); });
    } catch (...) {
        board->failed(std::current_exception());
    }
}

// Replaces the comandas watch with one for the present viewer, filter and areas. A filter change
// that comes before the turn and the areas watch are there returns early; a later areas list calls
// this again. The loading flag isn't raised, so the old cards stay until the new list arrives.
void ComandaBoardModel::subscribeComandas() {
    m_comandasWatch.stop();
    const auto viewer = m_deps.auth.userNow();
    if (!viewer || !m_turnId || !m_areasWatch.isActive())
        return;
    const BoardQuery query = boardQuery(*viewer, m_deps.filter.filter(), m_areas);
    if (query.areaIds.isEmpty()) {
        showEntries({});
        setState(false, {});
        return;
    }
    // The listener keeps its own copy of this map. An area worker's ids come from the user, not
    // from m_areas, so an id may be missing here; boardEntries then fills in the placeholder.
    QHash<QString, Area> byId;
    for (const Area& area : m_areas)
        byId.insert(area.id, area);
    try {
        m_comandasWatch = m_deps.repositories.comandasRepository()
                              ->watchComandasWithItemsByAreas(query.areaIds, query.status, m_turnId)
                              .listen(
                                  [this, byId](std::vector<ComandaWithItems> rows) {
                                      showEntries(boardEntries(std::move(rows), byId));
                                      setState(false, {});
                                  },
                                  this, [this](std::exception_ptr e) { failed(e); });
    } catch (...) {
        failed(std::current_exception());
    }
}

// Rebuilds the group rows but reuses each area's existing card model, found by area id in the old
// rows. A fresh model would make the view drop all delegates of that group. Areas without entries
// get no row, so an empty list clears the board.
void ComandaBoardModel::showEntries(std::vector<BoardEntry> entries) {
    const auto rights = rightsOf(m_deps.auth.userNow());
    std::vector<BoardGroupRow> target;
    for (AreaGroup& group : groupByArea(std::move(entries))) {
        std::shared_ptr<ComandaCardListModel> cards;
        for (const auto& row : rows())
            if (row.area.id == group.area.id)
                cards = row.cards;
        if (!cards)
            cards = newCards();
        // Rights go in before the entries, so cards being inserted are first read with the right
        // actions.
        cards->setRights(rights.manage, rights.deliver);
        cards->setEntries(std::move(group.entries));
        target.push_back({std::move(group.area), std::move(cards)});
    }
    // The empty property also depends on the row count, which setState() doesn't watch, so
    // crossing zero rows is announced here.
    const bool wasEmpty = rowCount() == 0;
    setRowsByKey(std::move(target));
    if (wasEmpty != (rowCount() == 0))
        emit stateChanged();
    emit refreshed();
}

void ComandaBoardModel::advance(const QString& comandaId, int status) {
    // QML passes a plain int, and a card without a next step reports -1, which stops here. The
    // upper bound takes cancelado as the highest value: a status numbered after it would be
    // refused.
    if (status < 0 || status > int(ComandaStatus::cancelado))
        return;
    // The comanda commands read the comanda anew and wrap any failure in the general exception.
    spawn([&]() -> QCoro::Task<> {
        return guarded(&m_deps.notifications,
                       m_deps.commands.updateComandaStatus(comandaId, ComandaStatus(status)));
    });
}

bool ComandaBoardModel::cancel(const QString& comandaId, const QString& reason) {
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        return false;
    spawn([&]() -> QCoro::Task<> {
        return guarded(
            &m_deps.notifications,
            cancelTask(m_deps.service, m_deps.repositories.comandasRepository(), comandaId, trimmed));
    });
    return true;
}

void ComandaBoardModel::reorder(const QString& areaId, int from, int to) {
    const ComandaCardListModel* cards = cardsOf(areaId);
    if (from == to || !cards)
        return;
    // Nothing moves locally; the whole new sequence of the area is sent.
    const QStringList ids = reorderedIds(cards->comandaIds(), from, to);
    spawn(guarded(&m_deps.notifications, reorderTask(m_deps.service, areaId, ids)));
}

// Loads the filter bar's area list, apart from the board's own areas watch. Its separate counter
// means a rebuild doesn't discard a load in progress.
void ComandaBoardModel::loadAreaChoices() {
    m_areasLoading = true;
    emit areaChoicesChanged();
    spawn(loadChoicesInto(this, ++m_choicesGeneration));
}

QCoro::Task<> ComandaBoardModel::loadChoicesInto(QPointer<ComandaBoardModel> self, int generation) {
    AreaCommands& commands = self->m_deps.areaCommands;
    std::vector<Area> areas;
    try {
        areas = co_await commands.getAreas();
    } catch (...) {
        // A failed read ends as an empty choice list with loading off; no notification is sent.
        areas.clear();
    }
    // When areas change twice quickly, only the latest load may write, and the flag stays up until
    // that one ends.
    if (!self || generation != self->m_choicesGeneration)
        co_return;
    self->m_areaChoices = std::move(areas);
    self->m_areasLoading = false;
    emit self->areaChoicesChanged();
}

} // namespace brixo
