#pragma once

#include "core/components/sortable_table_model.h"
#include "core/export/export_table.h"
#include "core/export/save_file_requests.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// One table row as the exporters take it: numbers, texts and dates as they are, durations in milliseconds.
[[nodiscard]] ExportRow exportRow(const std::vector<SortValue>& values);

// The exports of a table's menu: PDF under its file name as base and title, with its subtitle, or XLSX on
// the default sheet, each written where the chooser answers.
[[nodiscard]] SortableTableModel::Exporter tableExporter(SaveFileChooser& chooser);

// Hooks a page's table to the exporters and the application's save-file chooser, for as long as the page
// shows both.
class TableExporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::SortableTableModel* table READ table WRITE setTable NOTIFY changed)
    Q_PROPERTY(brixo::SaveFileRequests* saveFiles READ saveFiles WRITE setSaveFiles NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] SortableTableModel* table() const { return m_table; }
    void setTable(SortableTableModel* table);
    [[nodiscard]] SaveFileRequests* saveFiles() const { return m_saveFiles; }
    void setSaveFiles(SaveFileRequests* saveFiles);

signals:
    void changed();

private:
    void hook();

    QPointer<SortableTableModel> m_table;
    QPointer<SaveFileRequests> m_saveFiles;
};

} // namespace brixo
