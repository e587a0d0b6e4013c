/*
 * Serves a table's cells, headers and export to QML, while the derived typed model holds the rows
 * and does the sorting. Cell reads and sort requests pass through virtual calls, and column facts
 * come from the list that setColumns stored. An export takes a copy of the data, hands it to the
 * exporter as a coroutine and ends in one of two signals if the model still exists.
 */
#include "core/components/sortable_table_model.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"

#include <chrono>

namespace brixo {
namespace {

QVariant toVariant(const SortValue& value) {
    return std::visit(
        [](const auto& v) -> QVariant {
            // A duration crosses to QML as its plain count of milliseconds: 90 seconds arrives as
            // 90000.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::chrono::milliseconds>)
                return QVariant::fromValue(qint64(v.count()));
            else
                return QVariant::fromValue(v);
        },
        value);
}

} // namespace

SortableTableModel::SortableTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    // Called inside the export's catch, so the error in flight is the one given, with its own kind.
    , m_errorText([](const std::exception&) {
        return friendlyErrorMessage(currentL10n(), std::current_exception());
    }) {}

QVariant SortableTableModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes that are invalid, out of range or of another model, so the cases below can
    // use row and column without checking again.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return cellText(index.row(), index.column());
    case ValueRole:
        return toVariant(cellValue(index.row(), index.column()));
    case NumericRole:
        return m_columns[std::size_t(index.column())].numeric;
    default:
        return {};
    }
}

QVariant SortableTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(m_columns.size()))
        return {};
    return m_columns[std::size_t(section)].label;
}

QHash<int, QByteArray> SortableTableModel::roleNames() const {
    return {{Qt::DisplayRole, "display"}, {TextRole, "text"}, {ValueRole, "value"}, {NumericRole, "numeric"}};
}

void SortableTableModel::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void SortableTableModel::setExportFileName(const QString& name) {
    if (m_exportFileName == name)
        return;
    m_exportFileName = name;
    // File name and subtitle share one signal, so a change of either has both read again.
    emit exportTitleChanged();
}

void SortableTableModel::setExportSubtitle(const QString& subtitle) {
    if (m_exportSubtitle == subtitle)
        return;
    m_exportSubtitle = subtitle;
    emit exportTitleChanged();
}

void SortableTableModel::sortBy(int column) {
    // The derived model decides whether the order changes, and resets the rows and announces the
    // sort only then.
    sortTable(column);
}

QVariantList SortableTableModel::baseWidths() const {
    QVariantList widths;
    for (const auto& column : m_columns)
        widths.append(column.width);
    return widths;
}

bool SortableTableModel::columnNumeric(int column) const {
    // A column out of range answers false instead of reading past the list.
    return column >= 0 && column < int(m_columns.size()) && m_columns[std::size_t(column)].numeric;
}

bool SortableTableModel::columnSortable(int column) const {
    return column >= 0 && column < int(m_columns.size()) && m_columns[std::size_t(column)].sortable;
}

void SortableTableModel::exportAs(int format) {
    // A second request during an export, or one without an exporter, is dropped with no signal.
    if (m_exporting || !m_exporter)
        return;
    setExporting(true);
    // The rows are copied here in display order, so sorting or replacing them later leaves the
    // running export as it was.
    TableExport data = exportData();
    // Any number other than Pdf exports as xls.
    data.format = format == Pdf ? TableExport::Format::pdf : TableExport::Format::xls;
    data.fileName = m_exportFileName;
    data.subtitle = m_exportSubtitle;
    runExport(std::move(data));
}

// Started without a caller waiting on it, so every failure is caught here and reported.
QCoro::Task<> SortableTableModel::runExport(TableExport data) {
    // The model may be destroyed while the exporter is awaited; the guarded pointer then turns
    // null, and members must not be touched after that.
    const QPointer<SortableTableModel> self(this);
    QString failure;
    bool failed = false;
    try {
        co_await m_exporter(std::move(data));
    } catch (const std::exception& error) {
        failed = true;
        // m_errorText belongs to the model, so it is called only while the model lives.
        if (self)
            failure = m_errorText(error);
    } catch (...) {
        // Exceptions not derived from std::exception cannot be passed to m_errorText, so they
        // always get the friendly message.
        failed = true;
        failure = friendlyErrorMessage(currentL10n(), std::current_exception());
    }
    if (!self)
        co_return;
    // The flag is cleared before the outcome is announced, so a handler of either signal can start
    // the next export at once.
    setExporting(false);
    if (failed)
        emit exportFailed(failure);
    else
        emit exportFinished();
}

void SortableTableModel::setExporting(bool exporting) {
    if (m_exporting == exporting)
        return;
    m_exporting = exporting;
    emit exportingChanged();
}

} // namespace brixo
