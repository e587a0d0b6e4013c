#pragma once

#include "core/components/sortable_table.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brixo {

// What an export hands to the exporter: the headers and every column's value of every row, in display order.
struct TableExport {
    enum class Format { xls, pdf };
    Format format = Format::xls;
    QString fileName;
    QString subtitle;
    QList<QString> headers;
    std::vector<std::vector<SortValue>> rows;
};

// The face of a data table that QML sees; SortableTableModelOf<Row> fills it from typed rows. Rows are in
// display order. A failed export is reported through exportFailed with the text of errorText, never lost.
class SortableTableModel : public QAbstractTableModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built over typed rows by a screen's notifier")
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool ascending READ ascending NOTIFY sortChanged)
    Q_PROPERTY(QString exportFileName READ exportFileName WRITE setExportFileName NOTIFY exportTitleChanged)
    Q_PROPERTY(QString exportSubtitle READ exportSubtitle WRITE setExportSubtitle NOTIFY exportTitleChanged)

public:
    enum Role { TextRole = Qt::UserRole, ValueRole, NumericRole };
    enum ExportFormat { Xls, Pdf };
    Q_ENUM(ExportFormat)

    // Writes the file; throws (or finishes with an exception) when it cannot.
    using Exporter = std::function<QCoro::Task<>(TableExport)>;
    // The text shown for a failure; the friendly error message unless a screen passes its own.
    using ErrorText = std::function<QString(const std::exception&)>;

    explicit SortableTableModel(QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] bool loading() const { return m_loading; }
    void setLoading(bool loading);
    [[nodiscard]] bool exporting() const { return m_exporting; }
    [[nodiscard]] virtual int sortColumn() const = 0;
    [[nodiscard]] virtual bool ascending() const = 0;
    [[nodiscard]] QString exportFileName() const { return m_exportFileName; }
    void setExportFileName(const QString& name);
    [[nodiscard]] QString exportSubtitle() const { return m_exportSubtitle; }
    void setExportSubtitle(const QString& subtitle);

    void setExporter(Exporter exporter) { m_exporter = std::move(exporter); }
    void setErrorText(ErrorText errorText) { m_errorText = std::move(errorText); }

    // A header tap.
    Q_INVOKABLE void sortBy(int column);
    // The columns' starting widths, for the view's width rule.
    Q_INVOKABLE [[nodiscard]] QVariantList baseWidths() const;
    Q_INVOKABLE [[nodiscard]] bool columnNumeric(int column) const;
    Q_INVOKABLE [[nodiscard]] bool columnSortable(int column) const;
    // Starts an export unless one is running; exportFinished or exportFailed follows.
    Q_INVOKABLE void exportAs(int format);

signals:
    void loadingChanged();
    void exportingChanged();
    void sortChanged();
    void exportTitleChanged();
    void exportFinished();
    void exportFailed(const QString& message);

protected:
    struct ColumnInfo {
        QString label;
        bool numeric;
        double width;
        bool sortable;
    };
    // Called once by the typed model's constructor.
    void setColumns(std::vector<ColumnInfo> columns) { m_columns = std::move(columns); }

    [[nodiscard]] virtual QString cellText(int row, int column) const = 0;
    [[nodiscard]] virtual SortValue cellValue(int row, int column) const = 0;
    virtual void sortTable(int column) = 0;
    [[nodiscard]] virtual TableExport exportData() = 0;

private:
    QCoro::Task<> runExport(TableExport data);
    void setExporting(bool exporting);

    std::vector<ColumnInfo> m_columns;
    bool m_loading = false;
    bool m_exporting = false;
    QString m_exportFileName;
    QString m_exportSubtitle;
    Exporter m_exporter;
    ErrorText m_errorText;
};

template <class Row> class SortableTableModelOf : public SortableTableModel {
public:
    using CellTextOf = std::function<QString(const Row&, int column)>;

    SortableTableModelOf(SortableTable<Row> table, CellTextOf text, QObject* parent = nullptr)
        : SortableTableModel(parent)
        , m_table(std::move(table))
        , m_text(std::move(text))
        , m_sorted(&m_table.sorted(m_rows)) {
        std::vector<ColumnInfo> infos;
        for (const auto& column : m_table.columns())
            infos.push_back({column.label, column.numeric, column.width, column.sortable});
        setColumns(std::move(infos));
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_sorted->size());
    }
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_table.columns().size());
    }
    [[nodiscard]] int sortColumn() const override { return m_table.sortColumn(); }
    [[nodiscard]] bool ascending() const override { return m_table.ascending(); }

    // The caller's rows in its own order; the model shows a sorted copy.
    void setRows(std::vector<Row> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        m_sorted = &m_table.sorted(m_rows);
        endResetModel();
    }
    // The rows of `all` that `kept` marks, one flag per row: a search over one list, sorted once for all
    // its keystrokes.
    void setRowsKept(const std::vector<Row>& all, const std::vector<bool>& kept) {
        beginResetModel();
        m_sorted = &m_table.sortedKept(all, kept, m_rows);
        endResetModel();
    }
    [[nodiscard]] const Row& rowAt(int displayRow) const { return (*m_sorted)[std::size_t(displayRow)]; }
    // The rows as given, in the caller's order.
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }

protected:
    [[nodiscard]] QString cellText(int row, int column) const override { return m_text(rowAt(row), column); }
    [[nodiscard]] SortValue cellValue(int row, int column) const override {
        return m_table.columns()[std::size_t(column)].value(rowAt(row));
    }
    void sortTable(int column) override {
        const int before = m_table.sortColumn();
        const bool ascendingBefore = m_table.ascending();
        m_table.sortBy(column);
        if (before == m_table.sortColumn() && ascendingBefore == m_table.ascending())
            return;
        beginResetModel();
        m_sorted = &m_table.sorted(m_rows);
        endResetModel();
        emit sortChanged();
    }
    [[nodiscard]] TableExport exportData() override {
        TableExport data;
        data.headers = m_table.exportHeaders();
        data.rows = m_table.exportRows(m_rows);
        m_sorted = &m_table.sorted(m_rows);
        return data;
    }

private:
    SortableTable<Row> m_table;
    CellTextOf m_text;
    std::vector<Row> m_rows;
    const std::vector<Row>* m_sorted;
};

} // namespace brixo
