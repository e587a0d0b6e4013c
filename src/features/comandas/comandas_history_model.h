#pragma once

#include "core/components/sortable_table_model.h"
#include "data/database/watch_handle.h"
#include "data/models/comanda_history_entry.h"
#include "data/providers/area_commands.h"
#include "data/providers/repository_providers.h"
#include "data/records/area.h"
#include "features/comandas/comandas_history_filter.h"
#include "features/comandas/comandas_history_table.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brixo {

// The comanda history of the page: the query of the filter's area, dates and status, searched on this
// PC, in the eight-column table. A change of the search text searches the last list again without a new
// query; any other filter change starts the query again.
class ComandasHistoryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::ComandasHistoryFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(
        brixo::AreaCommands* areaCommands READ areaCommands WRITE setAreaCommands NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::SortableTableModel* table READ table CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(QVariantList areaChoices READ areaChoices NOTIFY areasChanged)
    Q_PROPERTY(bool areasLoading READ areasLoading NOTIFY areasChanged)
    Q_PROPERTY(bool areasFailed READ areasFailed NOTIFY areasChanged)
    Q_PROPERTY(QVariantList statusChoices READ statusChoices CONSTANT)

public:
    explicit ComandasHistoryModel(QObject* parent = nullptr);
    ~ComandasHistoryModel() override;

    [[nodiscard]] ComandasHistoryFilter* filter() const { return m_filter; }
    void setFilter(ComandasHistoryFilter* filter);
    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] AreaCommands* areaCommands() const { return m_areaCommands; }
    void setAreaCommands(AreaCommands* commands);

    [[nodiscard]] SortableTableModel* table() const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool empty() const;
    [[nodiscard]] QVariantList areaChoices() const;
    [[nodiscard]] bool areasLoading() const { return m_areasLoading; }
    [[nodiscard]] bool areasFailed() const { return m_areasFailed; }
    // "All" (-1), then every status in stored order: {value, label}.
    [[nodiscard]] static QVariantList statusChoices();

    // What a row of the table shows beyond its texts: status (index, label, colour), display id, sale id.
    Q_INVOKABLE [[nodiscard]] QVariantMap rowInfo(int row) const;
    // Every field of the detail dialog for the row.
    Q_INVOKABLE [[nodiscard]] QVariantMap detail(int row) const;
    // The filter description that an export carries as its subtitle.
    [[nodiscard]] QString filterDescription() const;
    // The entries shown, in the query's order (before the table's sort).
    [[nodiscard]] const std::vector<HistoryRow>& shown() const { return m_shown; }

signals:
    void dependenciesChanged();
    void stateChanged();
    void areasChanged();

private:
    void restartQuery();
    // Each queried list is searched by every keystroke until the next one: its texts are lower-cased once.
    void showQueried(std::vector<ComandaHistoryEntry> entries);
    void applySearch();
    void loadAreas();
    static QCoro::Task<> loadAreasInto(QPointer<ComandasHistoryModel> self, int generation,
                                       QPointer<AreaCommands> commands);
    void updateSubtitle();
    void setState(bool loading, QString errorText);

    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<ComandasHistoryFilter> m_filter;
    QPointer<RepositoryProviders> m_repositories;
    QPointer<AreaCommands> m_areaCommands;
    WatchHandle m_watch;
    std::vector<HistoryRow> m_queried;
    std::vector<HistorySearchTexts> m_searchTexts; // one per queried entry
    std::vector<HistoryRow> m_shown;
    std::vector<Area> m_areas;
    bool m_loading = true;
    bool m_areasLoading = true;
    bool m_areasFailed = false;
    QString m_errorText;
    int m_areasGeneration = 0;
};

} // namespace brixo
