#pragma once

#include "core/list_filters/filtered_list_model.h"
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
#include <optional>
#include <vector>

namespace brixo {

// The comanda history of the page: the query of the filter's area and dates, narrowed on this PC to the
// filter's status and search text, in the eight-column table. A change of the status or of the search text
// narrows the last list again without a new query; a change of the area or the dates starts the query again.
class ComandasHistoryModel : public FilteredListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::ComandasHistoryFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(
        brixo::AreaCommands* areaCommands READ areaCommands WRITE setAreaCommands NOTIFY dependenciesChanged)
    Q_PROPERTY(QVariantList areaChoices READ areaChoices NOTIFY areasChanged)
    Q_PROPERTY(bool areasLoading READ areasLoading NOTIFY areasChanged)
    Q_PROPERTY(bool areasFailed READ areasFailed NOTIFY areasChanged)
    Q_PROPERTY(QVariantList statusChoices READ statusChoices CONSTANT)

public:
    explicit ComandasHistoryModel(QObject* parent = nullptr);
    ~ComandasHistoryModel() override;

    [[nodiscard]] ComandasHistoryFilter* filter() const { return m_filter; }
    void setFilter(ComandasHistoryFilter* filter);
    [[nodiscard]] AreaCommands* areaCommands() const { return m_areaCommands; }
    void setAreaCommands(AreaCommands* commands);

    [[nodiscard]] SortableTableModel* table() const override;
    [[nodiscard]] QVariantList areaChoices() const;
    [[nodiscard]] bool areasLoading() const { return m_areasLoading; }
    [[nodiscard]] bool areasFailed() const { return m_areasFailed; }
    // "All" (-1), then every status in stored order: {value, label}.
    [[nodiscard]] static QVariantList statusChoices();

    // What a row of the table shows beyond its texts: status (index, label, colour), display id, sale id.
    Q_INVOKABLE [[nodiscard]] QVariantMap rowInfo(int row) const;
    // Every field of the detail dialog for the row.
    Q_INVOKABLE [[nodiscard]] QVariantMap detail(int row) const;
    [[nodiscard]] QString filterDescription() const override;
    // The entries shown, in the query's order (before the table's sort).
    [[nodiscard]] const std::vector<HistoryRow>& shown() const;

signals:
    void areasChanged();

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    void dropJoins() override {}
    bool showSearched(const QString& searchQuery) override;

private:
    // Each queried list is narrowed by every keystroke until the next one: its texts are lower-cased once.
    void keepQueried(std::vector<ComandaHistoryEntry> entries);
    [[nodiscard]] bool kept(std::size_t index, const std::optional<ComandaStatus>& status,
                            const HistorySearchNeedle& needle) const;
    void loadAreas();
    static QCoro::Task<> loadAreasInto(QPointer<ComandasHistoryModel> self, int generation,
                                       QPointer<AreaCommands> commands);

    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<ComandasHistoryFilter> m_filter;
    QPointer<AreaCommands> m_areaCommands;
    std::vector<ComandaHistoryEntry> m_queried;
    // The list before it: the table's rows point into it until the new list is shown.
    std::vector<ComandaHistoryEntry> m_replaced;
    std::vector<HistoryRow> m_queriedRows;         // one per queried entry
    std::vector<HistorySearchTexts> m_searchTexts; // one per queried entry
    std::vector<Area> m_areas;
    bool m_areasLoading = true;
    bool m_areasFailed = false;
    int m_areasGeneration = 0;
};

} // namespace brixo
