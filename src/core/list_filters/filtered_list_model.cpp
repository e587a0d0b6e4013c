/*
 * Runs a list screen from filter to table: restart shows loading and calls rewatch, which starts
 * the subclass's watch; the subclass calls joined when its list is ready, and applySearch then
 * shows it. A failure goes to showError instead. Loading, error and emptiness are shared state,
 * announced together by stateChanged.
 */
#include "core/list_filters/filtered_list_model.h"

#include "core/components/rebind.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"

namespace brixo {

void FilteredListModel::setListFilter(ListFilter* filter) {
    if (filter == m_filter)
        return;
    // Without this the old filter would go on restarting this model.
    if (m_filter)
        disconnect(m_filter, nullptr, this, nullptr);
    m_filter = filter;
    if (m_filter) {
        connect(m_filter, &ListFilter::queryChanged, this, &FilteredListModel::restart);
        connect(m_filter, &ListFilter::searchChanged, this, [this] {
            // Neither branch sets m_loading, so typing in the search box doesn't bring the loading
            // state back.
            if (m_searchInQuery)
                rewatch();
            else
                applySearch();
        });
    }
    emit dependenciesChanged();
    restart();
}

void FilteredListModel::setRepositories(RepositoryProviders* repositories) {
    if (!rebind(m_repositories, repositories, this, &RepositoryProviders::repositoriesChanged,
                &FilteredListModel::restart))
        return;
    emit dependenciesChanged();
    restart();
}

bool FilteredListModel::empty() const {
    // An empty list counts only once loading has ended without an error, so the three states never
    // overlap.
    return !m_loading && m_errorText.isEmpty() && m_nothingShown;
}

void FilteredListModel::restart() {
    if (!m_filter || !m_repositories) {
        rewatch();
        return;
    }
    m_loading = true;
    m_errorText.clear();
    table()->setLoading(true);
    emit stateChanged();
    rewatch();
}

void FilteredListModel::rewatch() {
    // The watch stops before the joins are dropped, so the old watch is not left running to feed a
    // new join.
    m_watch.stop();
    dropJoins();
    table()->setExportSubtitle(filterDescription());
    if (!m_filter || !m_repositories)
        return;
    try {
        m_watch = startWatch(*m_repositories);
    } catch (...) {
        showError(std::current_exception());
    }
}

void FilteredListModel::showError(std::exception_ptr error) {
    m_loading = false;
    m_errorText = friendlyErrorMessage(currentL10n(), error);
    table()->setLoading(false);
    emit stateChanged();
}

void FilteredListModel::joined() {
    m_loading = false;
    m_errorText.clear();
    applySearch();
}

void FilteredListModel::applySearch() {
    table()->setExportSubtitle(filterDescription());
    // While loading there is no joined list to search; joined clears the flag before it calls
    // this.
    if (!m_filter || m_loading)
        return;
    m_nothingShown = showSearched(m_filter->searchQuery());
    table()->setLoading(false);
    emit stateChanged();
}

} // namespace brixo
