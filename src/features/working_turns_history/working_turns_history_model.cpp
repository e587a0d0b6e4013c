/*
 * Presents the working turns that match the filters as a sortable, exportable table fed by a
 * repository stream. New providers, a new filters object or a changed filter lead to restart,
 * which stops the old stream, empties the rows and listens again. Each delivery replaces the rows
 * and ends loading, and an error ends loading with its text.
 */
#include "features/working_turns_history/working_turns_history_model.h"

#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/working_turn_repository.h"
#include "features/working_turns_history/working_turns_filters.h"

#include <chrono>

namespace brixo {

namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// The values are positions in the list that workingTurnColumns returns and the cases of
// workingTurnCellText, so the order must stay the same in all three.
enum Column { userColumn, startColumn, endColumn, durationColumn, statusColumn, salesColumn };

bool isOpen(const WorkingTurnWithUser& turn) {
    return !turn.workingTurn.endTime.has_value();
}

QDateTime epochStart() {
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0));
}

} // namespace

WorkingTurnStatusBadge workingTurnStatusBadge(bool open) {
    return open ? WorkingTurnStatusBadge{QStringLiteral("Abierto"), QColor::fromRgba(0xFF2E7D32)}
                : WorkingTurnStatusBadge{QStringLiteral("Cerrado"), QColor::fromRgba(0xFF757575)};
}

std::vector<SortableColumn<WorkingTurnWithUser>> workingTurnColumns(std::function<QDateTime()> now) {
    using Row = WorkingTurnWithUser;
    const AppLocalizations& texts = currentL10n();
    auto elapsed = [now = std::move(now)](const Row& turn) -> SortValue {
        // value_or evaluates now() for closed turns too, but their own end time is used. A turn
        // from 10:00 to 12:30 gives 9,000,000 ms.
        const QDateTime end = turn.workingTurn.endTime.value_or(now());
        return std::chrono::milliseconds(turn.workingTurn.startTime.msecsTo(end));
    };
    return {
        {texts.sUsuario(), [](const Row& turn) { return SortValue(turn.user.name); }},
        {texts.rangeStart(), [](const Row& turn) { return SortValue(turn.workingTurn.startTime); }},
        {texts.sFin(),
         [](const Row& turn) { return SortValue(turn.workingTurn.endTime.value_or(epochStart())); }, false,
         120, true,
         [](const Row& turn) {
             return turn.workingTurn.endTime ? SortValue(*turn.workingTurn.endTime) : SortValue(QString());
         }},
        {texts.sDuracion(), elapsed, false, 120, true,
         [](const Row& turn) { return SortValue(turn.duration()); }},
        {texts.productStatus(), [](const Row& turn) { return SortValue(isOpen(turn) ? 0.0 : 1.0); }},
        {texts.sVentas(), [](const Row& turn) { return SortValue(turn.workingTurn.accumulatedSales); }, true},
    };
}

QString workingTurnCellText(const WorkingTurnWithUser& turn, int column) {
    switch (column) {
    case userColumn:
        return turn.user.name;
    case startColumn:
        return turn.workingTurn.startTime.toString(dateFormat);
    case endColumn:
        return turn.workingTurn.endTime ? turn.workingTurn.endTime->toString(dateFormat)
                                        : QStringLiteral("—");
    case durationColumn:
        return turn.duration();
    case statusColumn:
        return workingTurnStatusBadge(isOpen(turn)).text;
    case salesColumn:
        return QStringLiteral("$") + CurrencyFormatter::formatPrice(turn.workingTurn.accumulatedSales);
    default:
        return {};
    }
}

WorkingTurnsHistoryModel::WorkingTurnsHistoryModel(QObject* parent, std::function<QDateTime()> now)
    : SortableTableModelOf<WorkingTurnWithUser>(
          SortableTable<WorkingTurnWithUser>(workingTurnColumns(std::move(now)), startColumn, false),
          &workingTurnCellText, parent) {
    setExportFileName(QStringLiteral("turnos"));
}

void WorkingTurnsHistoryModel::setRepositories(RepositoryProviders* repositories) {
    if (m_stream.providers() == repositories)
        return;
    // The callback lets the stream ask for a restart by itself; the change of providers made here
    // is covered by the explicit restart below.
    m_stream.setProviders(repositories, this, [this] { restart(); });
    emit repositoriesChanged();
    restart();
}

void WorkingTurnsHistoryModel::setFilters(WorkingTurnsFilters* filters) {
    if (m_filters == filters)
        return;
    // Without this a replaced filters object would go on restarting the table.
    if (m_filters)
        disconnect(m_filters, nullptr, this, nullptr);
    m_filters = filters;
    if (m_filters)
        connect(m_filters, &WorkingTurnsFilters::changed, this, &WorkingTurnsHistoryModel::restart);
    emit filtersChanged();
    restart();
}

bool WorkingTurnsHistoryModel::isOpenAt(int row) const {
    // The range check comes first, so a row index left over from before a restart yields false
    // instead of reaching rowAt.
    return row >= 0 && row < rowCount() && isOpen(rowAt(row));
}

void WorkingTurnsHistoryModel::restart() {
    // Stopping comes first so that the old query does not refill the table just emptied. Rows and
    // status are reset even without filters, which leaves an empty table.
    m_stream.stop();
    setRows({});
    // Loading is shown only when both inputs are set, since otherwise no result would come to end
    // it.
    setStatus(m_stream.providers() && m_filters, {});
    if (!m_filters)
        return;
    const WorkingTurnFilters filters = m_filters->filters();
    m_stream.listen(
        this,
        [&filters](RepositoryProviders& providers) {
            return providers.workingTurnRepository()->watchWorkingTurns(filters);
        },
        [this](std::vector<WorkingTurnWithUser> turns) {
            setRows(std::move(turns));
            setStatus(false, {});
        },
        [this](const QString& error) { setStatus(false, error); });
}

void WorkingTurnsHistoryModel::setStatus(bool loading, const QString& error) {
    // The error is stored before anything is notified. stateChanged is also the notify signal of
    // count, so a setRows call has to be followed by this method for QML to see the new count.
    m_error = error;
    setLoading(loading);
    emit stateChanged();
}

} // namespace brixo
