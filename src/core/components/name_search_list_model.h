#pragma once

#include "core/components/live_list_model.h"
#include "core/components/search_query.h"

#include <QPointer>
#include <QStringList>
#include <vector>

namespace brixo {

// The rows of `foldedNames` (each name lower-cased and accent-folded once, as TextNormalizer does) that
// hold the query, blind to case and accents, in their order. An empty query keeps every row; blanks are
// not trimmed, so " " keeps the names holding a blank.
[[nodiscard]] std::vector<int> rowsMatching(const QStringList& foldedNames, const QString& query);

// A list of named rows over a live stream, searched by name only. A keystroke filters the list last
// delivered; a new delivery is folded once and filtered by the current text. The derived model keeps the
// delivered rows and hands their names over with each delivery. It also declares the repositories
// property: one of that type here would tie every user of this library to the providers' one.
class NameSearchListModel : public LiveListModel {
    Q_OBJECT
    Q_PROPERTY(brixo::SearchQuery* search READ search WRITE setSearch NOTIFY searchChanged)

public:
    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] SearchQuery* search() const { return m_search; }
    void setSearch(SearchQuery* search);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;

signals:
    void repositoriesChanged();
    void searchChanged();

protected:
    explicit NameSearchListModel(QObject* parent);

    // The rows follow the stream of `repositories` (none: the list empties).
    virtual void followRepositories(RepositoryProviders* repositories) = 0;

    // For followRepositories: `rows` follow the stream, the names of each delivery folded once.
    template <class Row, class MakeStream>
    void followNamed(std::vector<Row>& rows, RepositoryProviders* providers, MakeStream makeStream) {
        followStream(
            providers, [this, &rows] { deliver(rows, {}); }, std::move(makeStream),
            [this, &rows](std::vector<Row> next) {
                deliver(rows, std::move(next));
                setStatus(false, {});
            });
    }

    // The delivered row shown at `row`, or -1.
    [[nodiscard]] int sourceRow(int row) const;

private:
    template <class Row> void deliver(std::vector<Row>& rows, std::vector<Row> next) {
        QStringList names;
        names.reserve(qsizetype(next.size()));
        for (const Row& each : next)
            names.append(each.name);
        beginResetModel();
        rows = std::move(next);
        takeNames(names);
        endResetModel();
    }
    void takeNames(const QStringList& names);
    void refilter();
    [[nodiscard]] QString queryText() const;

    QPointer<RepositoryProviders> m_repositories;
    QPointer<SearchQuery> m_search;
    QMetaObject::Connection m_searchChanges;
    QStringList m_foldedNames;
    std::vector<int> m_shown;
};

} // namespace brixo
