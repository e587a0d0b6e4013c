#pragma once

#include "core/components/mode_stream.h"
#include "core/components/sortable_table_model.h"
#include "data/models/working_turn_with_user.h"
#include "data/providers/repository_providers.h"
#include "features/working_turns_history/working_turns_filters.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <functional>

namespace brixo {

enum class WorkingTurnStatus { open, closed };

// The badge of a turn's status: its fixed text and colour.
struct WorkingTurnStatusBadge {
    QString text;
    QColor color;
};
[[nodiscard]] WorkingTurnStatusBadge workingTurnStatusBadge(bool isOpen);

// The history's six columns: User, Start, End, Duration, Status (0 open, 1 closed) and Sales. An open turn
// ends on 1 January 1970 for the End sort and exports an empty End; Duration sorts by the elapsed time (an
// open turn's by now - start) and exports its text.
[[nodiscard]] std::vector<SortableColumn<WorkingTurnWithUser>>
workingTurnColumns(std::function<QDateTime()> now);
[[nodiscard]] QString workingTurnCellText(const WorkingTurnWithUser& turn, int column);

// The working turns of the filters, live, as a sortable table (newest start first at first).
class WorkingTurnsHistoryModel : public SortableTableModelOf<WorkingTurnWithUser> {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    Q_MOC_INCLUDE("features/working_turns_history/working_turns_filters.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(brixo::WorkingTurnsFilters* filters READ filters WRITE setFilters NOTIFY filtersChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    explicit WorkingTurnsHistoryModel(QObject* parent = nullptr,
                                      std::function<QDateTime()> now = &QDateTime::currentDateTime);

    [[nodiscard]] RepositoryProviders* repositories() const { return m_stream.providers(); }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] WorkingTurnsFilters* filters() const { return m_filters; }
    void setFilters(WorkingTurnsFilters* filters);
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] int count() const { return rowCount(); }
    // Whether the turn of a display row is open, for its badge.
    [[nodiscard]] Q_INVOKABLE bool isOpenAt(int row) const;

    // The export as the table's menu writes it (headers and rows in display order).
    [[nodiscard]] TableExport exportTable() { return exportData(); }

signals:
    void repositoriesChanged();
    void filtersChanged();
    void stateChanged();

private:
    void restart();
    void setStatus(bool loading, const QString& error);

    ModeStream m_stream;
    QPointer<WorkingTurnsFilters> m_filters;
    QString m_error;
};

} // namespace brixo
