/*
 * Watches the movements a filter selects, joins each emission with the item names and shows the
 * result in a table. startWatch() pushes emissions into m_join, whose callbacks read the names,
 * build the rows and keep them in m_joined. showSearched() filters those kept rows, so a new
 * search text needs neither a new query nor a new join.
 */
#include "features/stocks/stock_movements_model.h"

#include "core/components/date_presets.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "data/enums/stored_enum.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/stock_movement_repository.h"

namespace brixo {

class StockMovementsModel::Table : public SortableTableModelOf<MovementRow> {
public:
    Table()
        : SortableTableModelOf<MovementRow>(movementsTable(currentL10n()), movementCellText) {
        setExportFileName(QStringLiteral("movimientos_stock"));
    }
};

StockMovementsModel::StockMovementsModel(QObject* parent)
    : FilteredListModel(parent)
    , m_table(std::make_unique<Table>())
    , m_join(
          this, [this] { return readStockItemNames(repositories()); },
          [this](std::vector<StockMovement> movements, const StockItemNameLists& names) {
              // The previous join goes in so that its rows can be reused. joinMovements() compares
              // names by pointer, so it skips the lookups only when m_names hands back the same
              // object.
              return joinMovements(std::move(movements), m_names.of(names), m_joined);
          },
          [this](JoinedMovements rows) {
              // Stored first, because showSearched() reads m_joined.
              m_joined = std::move(rows);
              joined();
          },
          [this](std::exception_ptr error) { showError(error); }) {}

// Defined here because the unique_ptr needs the complete Table to delete it.
StockMovementsModel::~StockMovementsModel() = default;

SortableTableModel* StockMovementsModel::table() const {
    return m_table.get();
}

const std::vector<MovementRow>& StockMovementsModel::shown() const {
    return m_table->rows();
}

void StockMovementsModel::setFilter(StockMovementsFilter* filter) {
    // Set before the base class is told, since startWatch() reads the query filters from m_filter.
    m_filter = filter;
    setListFilter(filter);
}

WatchHandle StockMovementsModel::startWatch(RepositoryProviders& repositories) {
    return repositories.stockMovementRepository()
        ->watchAllMovements(m_filter->queryFilters())
        .listen([this](std::vector<StockMovement> movements) { m_join.push(std::move(movements)); }, this,
                [this](std::exception_ptr error) { showError(error); });
}

bool StockMovementsModel::showSearched(const QString& searchQuery) {
    // Starts from the whole join and not from the rows on show, so shortening the search text
    // brings rows back.
    m_table->setRows(searchMovements(m_joined.rows, searchQuery));
    return m_table->rows().empty();
}

QVariantMap StockMovementsModel::rowInfo(int row) const {
    // An index outside the table gives an empty map.
    if (row < 0 || row >= m_table->rowCount())
        return {};
    const StockMovement& m = m_table->rowAt(row)->movement;
    return {{QStringLiteral("movementType"), toName(m.movementType)},
            {QStringLiteral("positive"), isPositiveMovement(m.movementType, m.quantity)}};
}

QString StockMovementsModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    // The QPointer is also null once the filter object has been destroyed.
    if (!m_filter)
        return buildFilterDescription(texts, {});
    const StockMovementsFilterRecord& r = m_filter->record();
    return buildFilterDescription(
        texts,
        {{QStringLiteral("Fecha"), formatDateRange(texts, r.startDate, r.endDate)},
         {QStringLiteral("Tipo"), r.movementType ? std::optional(label(*r.movementType)) : std::nullopt},
         {texts.sBusqueda(), r.searchQuery.isEmpty() ? std::nullopt : std::optional(r.searchQuery)}});
}

} // namespace brixo
