#pragma once

#include "core/components/sortable_table_model.h"
#include "core/list_filters/list_filter.h"
#include "data/database/watch_handle.h"
#include "data/providers/repository_providers.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <exception>

namespace brixo {

// The chain of a list screen: the watch of its filter's query in the PC's mode, its lists joined by the
// screen's model, then searched on this PC. A change of the search text searches the joined list again;
// any other change of the filter, or of the mode, starts the watch again.
class FilteredListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each list screen has its own model")
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(brixo::SortableTableModel* table READ table CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)

public:
    using QObject::QObject;

    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] virtual SortableTableModel* table() const = 0;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool empty() const;
    // The description of the filter that an export carries as its subtitle.
    [[nodiscard]] virtual QString filterDescription() const = 0;

signals:
    void dependenciesChanged();
    void stateChanged();

protected:
    void setListFilter(ListFilter* filter);
    // The watch of the filter's query; each list it delivers goes to the screen's join.
    [[nodiscard]] virtual WatchHandle startWatch(RepositoryProviders& repositories) = 0;
    // Drops the joins under way: their lists belong to the watch that was replaced.
    virtual void dropJoins() = 0;
    // Shows the joined list searched by the text; answers whether nothing is shown.
    virtual bool showSearched(const QString& searchQuery) = 0;
    // A join ended: its list is the one searched from now on.
    void joined();
    // The watch's query does the search: a change of the search text runs it again, the rows shown staying
    // in place until it delivers.
    void searchInQuery() { m_searchInQuery = true; }
    void showError(std::exception_ptr error);

private:
    void restart();
    void rewatch();
    void applySearch();

    QPointer<ListFilter> m_filter;
    QPointer<RepositoryProviders> m_repositories;
    WatchHandle m_watch;
    bool m_loading = true;
    bool m_nothingShown = true;
    bool m_searchInQuery = false;
    QString m_errorText;
};

} // namespace brixo
