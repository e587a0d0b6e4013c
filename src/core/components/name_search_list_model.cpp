/*
 * Filters a list of named rows by a search text. m_shown holds indexes into the rows the derived
 * model keeps, and is rebuilt from the folded names both when a delivery arrives and when the text
 * changes. Views see only the filtered positions, which sourceRow translates back.
 */
#include "core/components/name_search_list_model.h"

#include "core/formatting/text_normalizer.h"

namespace brixo {

std::vector<int> rowsMatching(const QStringList& foldedNames, const QString& query) {
    const QString folded = TextNormalizer::normalize(query);
    std::vector<int> rows;
    rows.reserve(size_t(foldedNames.size()));
    for (int row = 0; row < foldedNames.size(); ++row) {
        if (folded.isEmpty() || foldedNames[row].contains(folded))
            rows.push_back(row);
    }
    return rows;
}

NameSearchListModel::NameSearchListModel(QObject* parent)
    : LiveListModel(parent) {}

// The pointer is stored before following starts, and the signal comes last, when the list already
// follows the new stream.
void NameSearchListModel::setRepositories(RepositoryProviders* repositories) {
    if (m_repositories == repositories)
        return;
    m_repositories = repositories;
    followRepositories(repositories);
    emit repositoriesChanged();
}

void NameSearchListModel::setSearch(SearchQuery* search) {
    if (m_search == search)
        return;
    // Without this, the former search object would go on refiltering the list on its keystrokes.
    QObject::disconnect(m_searchChanges);
    m_search = search;
    if (search)
        m_searchChanges = connect(search, &SearchQuery::textChanged, this, [this] {
            beginResetModel();
            refilter();
            endResetModel();
            emit stateChanged();
        });
    beginResetModel();
    refilter();
    endResetModel();
    emit searchChanged();
    emit stateChanged();
}

// A flat list: a valid parent is a row, and rows have no children.
int NameSearchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

int NameSearchListModel::sourceRow(int row) const {
    return row >= 0 && row < int(m_shown.size()) ? m_shown[size_t(row)] : -1;
}

// Called inside the model reset of deliver, which is why neither this nor refilter starts one;
// other callers of refilter wrap it themselves.
void NameSearchListModel::takeNames(const QStringList& names) {
    m_foldedNames.clear();
    m_foldedNames.reserve(names.size());
    for (const QString& name : names)
        m_foldedNames.append(TextNormalizer::normalize(name));
    refilter();
}

void NameSearchListModel::refilter() {
    m_shown = rowsMatching(m_foldedNames, queryText());
}

QString NameSearchListModel::queryText() const {
    return m_search ? m_search->text() : QString();
}

} // namespace brixo
