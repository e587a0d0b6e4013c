#pragma once

#include "core/components/inventory_item_list_model.h"
#include "core/export/export_table.h"
#include "core/export/save_file_requests.h"
#include "data/database/watch_handle.h"
#include "data/providers/repository_providers.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brixo {

// The searched list of one catalogue screen. It follows its repository's live list, keeps each item's name
// and code normalized once per change of the item (so a keystroke only compares texts), and shows the items
// its filters keep in the list's order. Its filter state lives as long as it does. The rows have the roles
// of InventoryItemListModel, so the item grid shows them.
//
// A new list from the repository reaches the views as the rows it inserts, removes, moves or changes, so a
// row whose item did not change keeps its delegate (a stock reservation re-emits the whole catalogue); the
// views are reset only when the list was empty, loading or failed, and when a filter changes. Making the
// items, their search texts and the changes to the shown rows happens on a pool thread, so that this
// thread only tells the views; lists that come meanwhile wait, and only the latest of them is shown.
class CatalogueItemsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A product or ingredient search")
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(brixo::SaveFileRequests* saveFiles READ saveFiles WRITE setSaveFiles NOTIFY saveFilesChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Nothing found for a typed query: the empty list offers to create an item with the query as its code.
    Q_PROPERTY(bool offersCreate READ offersCreate NOTIFY countChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    enum Role { IdRole = Qt::UserRole + 100 };
    enum ExportChoice { Xls, Pdf };
    Q_ENUM(ExportChoice)

    explicit CatalogueItemsModel(QObject* parent = nullptr);
    ~CatalogueItemsModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] SaveFileRequests* saveFiles() const { return m_saveFiles; }
    void setSaveFiles(SaveFileRequests* requests);
    // Where exports go; tests hand their own chooser.
    void setChooser(SaveFileChooser* chooser) { m_chooser = chooser; }

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] bool offersCreate() const;
    [[nodiscard]] bool exporting() const { return m_exporting; }

    [[nodiscard]] const InventoryItemViewModel& itemAt(int row) const;
    Q_INVOKABLE [[nodiscard]] QString idAt(int row) const;
    Q_INVOKABLE void clear() { setQuery(QString()); }
    // Writes the shown rows, in their order; exportFinished or exportFailed follows.
    Q_INVOKABLE void exportAs(int choice);

signals:
    void repositoriesChanged();
    void saveFilesChanged();
    void queryChanged();
    void stateChanged();
    void countChanged();
    void exportingChanged();
    void exportFinished();
    void exportFailed(const QString& message);

protected:
    // What an item is searched by, normalized.
    struct SearchTexts {
        QString name;
        QString code;
    };
    struct ExportSpec {
        QString baseName;
        QString title;
        QStringList headers;
        std::vector<ExportRow> rows;
    };
    using Items = std::vector<InventoryItemViewModel>;
    // Whether the filters keep an item; a value of its own, run on a pool thread as well.
    using Filter = std::function<bool(const InventoryItemViewModel&, const SearchTexts&)>;
    // Makes the items from what the repository sent, on a pool thread.
    using Convert = std::function<Items()>;
    // Runs on this thread over the new items (and the position of each id among them) before they are shown.
    using Arrived = std::function<void(Items&, const QHash<QString, int>&)>;

    // What a row shows under the role; by default InventoryItemListModel's.
    [[nodiscard]] virtual QVariant rowData(const InventoryItemViewModel& item, int role) const;
    // Starts following the repository's list; called again after a mode change.
    virtual WatchHandle listen(RepositoryProviders& repositories) = 0;
    // The filters as they stand, with the query given normalized.
    [[nodiscard]] virtual Filter filter(const QString& normalizedQuery) const = 0;
    [[nodiscard]] virtual ExportSpec
    exportSpec(const std::vector<const InventoryItemViewModel*>& shown) const = 0;

    // A new list from the repository, in its order: convert makes it off this thread.
    void setItems(Convert convert, Arrived arrived = {});
    void setFailed(const QString& message);
    // The filters other than the query changed.
    void refilter();
    void restart();
    // Changes the held item of that id in place and tells the views of its row, under `roles`.
    void updateItem(const QString& id, const std::function<void(InventoryItemViewModel&)>& change,
                    const QList<int>& roles);

private:
    struct CachedTexts {
        QString rawName;
        QString rawCode;
        SearchTexts texts;
    };
    using Rows = std::vector<const InventoryItemViewModel*>;
    struct RowPlan;
    struct Prepared;
    struct Job;
    struct Preparation {
        Convert convert;
        Arrived arrived;
    };

    QCoro::Task<> runExport(int choice, ExportSpec spec);
    void setExporting(bool exporting);
    void startPreparation(Preparation preparation);
    QCoro::Task<> runPreparation(Preparation preparation);
    [[nodiscard]] static std::shared_ptr<Prepared> prepare(Job job);
    [[nodiscard]] static RowPlan planRows(Rows rows, const Rows& wanted);
    // Shows a prepared list; its filtered rows and plan hold only when nothing changed the rows meanwhile.
    void show(Prepared& prepared, const Arrived& arrived, bool planHolds);
    // The held items the filters keep, in the list's order.
    [[nodiscard]] Rows keptRows() const;
    void resetRows(Rows rows);
    // Turns the shown rows into `rows` by the plan's removals, moves and inserts, then tells of changed rows.
    void applyPlan(const RowPlan& plan, const Rows& rows);
    void emitChanged(const std::vector<int>& changedRows);

    QPointer<RepositoryProviders> m_repositories;
    QPointer<SaveFileRequests> m_saveFiles;
    SaveFileChooser* m_chooser = nullptr;
    WatchHandle m_watch;
    std::shared_ptr<Items> m_items;
    std::vector<SearchTexts> m_texts;
    QHash<QString, CachedTexts> m_cache;
    // Where each held item's id is in m_items.
    QHash<QString, int> m_index;
    // The shown rows: items of m_items, or of the list before while a new one is being shown.
    Rows m_rows;
    bool m_preparing = false;
    std::optional<Preparation> m_pending;
    // What a prepared list was made against: a restart drops it, a change of the rows or filters redoes
    // its rows here.
    quint64 m_listGeneration = 0;
    quint64 m_rowsGeneration = 0;
    quint64 m_filterGeneration = 0;
    QString m_query;
    bool m_loading = false;
    QString m_errorText;
    bool m_exporting = false;
};

} // namespace brixo
