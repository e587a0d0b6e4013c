/*
 * Drives the export screen from two constant tables of sections and tiles. Setting the
 * repositories starts a read of each tile's data, whose outcome becomes that tile's state. An
 * export takes two steps: a request reads the tile afresh and asks for a format, then the chosen
 * format writes out the data kept from the last successful read. A tile's position in its table is
 * its number in the states, the data, the read counters and the signals.
 */
#include "features/data_management/data_management_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/providers/repository_providers.h"
#include "features/data_management/data_exports.h"
#include "features/data_management/data_set_tables.h"

namespace brixo {
namespace {

using Text = QString (AppLocalizations::*)() const;

// Titles are member pointers, not strings, so they are resolved against the localizations in force
// when the sections are built.
struct Section {
    Text title;
    const char* icon;
};

// The section is an index into kSections, and the key is what selects the data set for both
// reading and exporting.
struct Tile {
    int section;
    const char* key;
    const char* icon;
    Text title;
    Text subtitle;
};

// The order matters: the tiles refer to these entries by position.
const Section kSections[] = {{&AppLocalizations::sInventario, "inventory_2"},
                             {&AppLocalizations::sReportes, "bar_chart"},
                             {&AppLocalizations::sComandas, "list_alt"},
                             {&AppLocalizations::sGestion, "business_center"}};

using L = AppLocalizations;
const Tile kTiles[] = {
    {0, "products", "inventory_2", &L::sProductos, &L::sExportaTodosLosProductos},
    {0, "ingredients", "restaurant", &L::productIngredients, &L::sExportaTodosLosIngredientes},
    {0, "stock_movements", "swap_vert", &L::sMovimientosDeStock, &L::sExportaTodosLosMovimientosDeInventario},
    {0, "mermas", "trending_down", &L::sMermas, &L::sExportaTodasLasMermasPerdidas},
    {0, "returns", "undo", &L::sDevoluciones, &L::sExportaTodasLasDevolucionesDeVentas},
    {0, "purchases", "shopping_cart", &L::sCompras, &L::sExportaTodasLasOrdenesDeCompra},
    {1, "transactions", "receipt_long", &L::sTransacciones, &L::sExportaTodasLasVentas},
    {1, "working_turns", "access_time", &L::sTurnos, &L::sExportaTodosLosTurnosDeTrabajo},
    {1, "audit_logs", "history_edu", &L::sAuditoria, &L::sExportaElRegistroDeAuditoria},
    {2, "comandas", "list_alt", &L::sComandas, &L::sExportaTodasLasComandas},
    {3, "users", "person", &L::sUsuarios, &L::sExportaTodosLosUsuariosSinContrasenas},
    {3, "customers", "people", &L::sClientes, &L::sExportaTodosLosClientes},
    {3, "suppliers", "local_shipping", &L::sProveedores, &L::sExportaTodosLosProveedores},
    {3, "areas", "place", &L::sAreas, &L::sExportaTodasLasAreas},
    {3, "expenses", "money_off", &L::sGastos, &L::sExportaTodosLosGastosOperativos},
    {3, "fixed_expenses", "repeat", &L::sGastosFijos, &L::sExportaTodosLosGastosFijosRecurrentes},
    {3, "expense_categories", "category", &L::sCategoriasDeGasto, &L::sExportaTodasLasCategoriasDeGasto},
    {3, "product_categories", "inventory_2", &L::sCategoriasDeProducto,
     &L::sExportaTodasLasCategoriasDeProducto},
    {3, "payment_methods", "payment", &L::sMetodosDePago, &L::sExportaTodosLosMetodosDePago},
    {3, "currencies", "attach_money", &L::sMonedas, &L::sExportaTodasLasMonedasConfiguradas},
    {3, "exchange_rates", "currency_exchange", &L::sTiposDeCambio, &L::sExportaElHistorialDeTasasDeCambio},
};
constexpr int kTileCount = int(std::size(kTiles));

// Guards the public entry points, since the tables and per-tile lists are indexed without a
// further check.
bool validTile(int tile) {
    return tile >= 0 && tile < kTileCount;
}

} // namespace

// The per-tile lists get their full size here and keep it. Tiles show as loading from the start,
// although the first read waits for the repositories.
DataManagementModel::DataManagementModel(QObject* parent)
    : QObject(parent)
    , m_dataSets(kTileCount)
    , m_reads(kTileCount, 0) {
    for (int tile = 0; tile < kTileCount; ++tile)
        m_states.append(QStringLiteral("loading"));
}

// Built on the first call and kept for the run, so the returned reference stays valid. A key's
// position equals its tile number.
const std::vector<QString>& DataManagementModel::tileKeys() {
    static const std::vector<QString> keys = [] {
        std::vector<QString> made;
        for (const Tile& tile : kTiles)
            made.push_back(QString::fromLatin1(tile.key));
        return made;
    }();
    return keys;
}

QString DataManagementModel::tileTitle(const AppLocalizations& texts, int tile) {
    return validTile(tile) ? (texts.*kTiles[tile].title)() : QString();
}

RepositoryProviders* DataManagementModel::repositories() const {
    return m_repositories;
}

DataExports* DataManagementModel::exports() const {
    return m_exports;
}

// A new pointer reloads all tiles; the same one is ignored. With null, the loading step returns at
// once and the tiles keep their last state and data.
void DataManagementModel::setRepositories(RepositoryProviders* repositories) {
    if (repositories == m_repositories)
        return;
    m_repositories = repositories;
    emit repositoriesChanged();
    loadAll();
}

void DataManagementModel::setExports(DataExports* exports) {
    if (exports == m_exports)
        return;
    m_exports = exports;
    emit exportsChanged();
}

// Tiles keep their table order within a section. The index handed out is the position in the whole
// table, not in the section: the first tile of the second section has index 6.
QVariantList DataManagementModel::sections() const {
    const AppLocalizations& texts = currentL10n();
    QVariantList sections;
    for (int section = 0; section < int(std::size(kSections)); ++section) {
        QVariantList tiles;
        for (int tile = 0; tile < kTileCount; ++tile) {
            if (kTiles[tile].section != section)
                continue;
            tiles.append(QVariantMap{{QStringLiteral("index"), tile},
                                     {QStringLiteral("key"), QString::fromLatin1(kTiles[tile].key)},
                                     {QStringLiteral("icon"), QString::fromLatin1(kTiles[tile].icon)},
                                     {QStringLiteral("title"), (texts.*kTiles[tile].title)()},
                                     {QStringLiteral("subtitle"), (texts.*kTiles[tile].subtitle)()}});
        }
        sections.append(QVariantMap{{QStringLiteral("title"), (texts.*kSections[section].title)()},
                                    {QStringLiteral("icon"), QString::fromLatin1(kSections[section].icon)},
                                    {QStringLiteral("tiles"), tiles}});
    }
    return sections;
}

// The tasks are not awaited: each runs up to its first wait and the next one starts, so the reads
// can overlap.
void DataManagementModel::loadAll() {
    if (!m_repositories)
        return;
    for (int tile = 0; tile < kTileCount; ++tile)
        load(tile);
}

void DataManagementModel::retry(int tile) {
    if (validTile(tile) && m_repositories)
        load(tile);
}

// Reads again even when the tile is already loaded, so the record count in the question is fresh.
void DataManagementModel::requestExport(int tile) {
    if (validTile(tile) && m_repositories)
        loadThenAsk(tile);
}

// Any format value other than Xls exports as CSV.
void DataManagementModel::exportAs(int tile, int format) {
    if (validTile(tile) && m_exports)
        runExport(tile, format == Xls ? DataExportFormat::xls : DataExportFormat::csv);
}

// Signals only a real change, so reloading a tile that is still loading stays silent. The tile
// number must be valid.
void DataManagementModel::setState(int tile, const QString& state) {
    if (m_states[tile] == state)
        return;
    m_states[tile] = state;
    emit statesChanged();
}

// Started without a caller waiting on it: a failed read shows as the tile's error state. Only the newest
// read of a tile sets it.
QCoro::Task<bool> DataManagementModel::load(int tile) {
    const QPointer<DataManagementModel> self(this);
    // Numbers the reads of a tile. If read 2 starts while read 1 waits, read 1 later finds the
    // counter at 2 and leaves state and data alone.
    const int read = ++m_reads[tile];
    setState(tile, QStringLiteral("loading"));
    std::optional<DataSet> data;
    try {
        // An exception leaves data empty, which is turned into the error state below.
        data = co_await readDataSet(QString::fromLatin1(kTiles[tile].key), *m_repositories);
    } catch (const std::exception&) {
    }
    // The pointer is tested first, because the counter is a member. An overtaken read reports
    // false, so an export request waiting on it asks nothing.
    if (!self || m_reads[tile] != read)
        co_return false;
    if (!data) {
        setState(tile, QStringLiteral("error"));
        co_return false;
    }
    // Stored before the state changes, so a handler of the state signal already finds the new
    // data. A failed read never gets here and keeps the previous data.
    m_dataSets[tile] = std::move(*data);
    setState(tile, QStringLiteral("loaded"));
    co_return true;
}

// Asks for the format only after its own read succeeded; a failure shows just as the tile's error
// state.
QCoro::Task<> DataManagementModel::loadThenAsk(int tile) {
    const QPointer<DataManagementModel> self(this);
    const bool loaded = co_await load(tile);
    if (!self || !loaded)
        co_return;
    const AppLocalizations& texts = currentL10n();
    emit formatRequested(tile, texts.sSeleccionaElFormatoParaExportarTitleArg1Registros(
                                   tileTitle(texts, tile), qint64(m_dataSets[tile].rows.size())));
}

// Ends in one of three ways: a failure message, a success message, or no signal when the export
// returns false without throwing.
QCoro::Task<> DataManagementModel::runExport(int tile, DataExportFormat format) {
    const QPointer<DataManagementModel> self(this);
    const AppLocalizations& texts = currentL10n();
    const QString title = tileTitle(texts, tile);
    QString failure;
    bool done = false;
    try {
        done = co_await exportDataSet(QString::fromLatin1(kTiles[tile].key), m_dataSets[tile], format, texts,
                                      title, m_exports->services());
    } catch (...) {
        // Only locals are used here, as the model may be gone by now; the signal waits for the
        // check below.
        failure = friendlyErrorMessage(texts, std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        emit exportFailed(tile, texts.sErrorExportandoTitleE(title, failure));
    else if (done)
        emit exported(tile, texts.sTitleExportadosCorrectamente(title));
}

} // namespace brixo
