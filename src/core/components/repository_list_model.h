#pragma once

#include "core/components/live_list_model.h"
#include "data/providers/repository_providers.h"

#include <QPointer>

namespace brixo {

class AppLocalizations;

// A management list over one stream of the repositories, whose header counts the rows and the active
// ones (those whose active role holds true) in the texts of the list. The derived model declares the
// repositories property: a property of that type here would tie every user of this library to the
// providers' one.
class RepositoryListModel : public LiveListModel {
    Q_OBJECT
    Q_PROPERTY(int activeCount READ activeCount NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
    Q_PROPERTY(QString activeCountText READ activeCountText NOTIFY stateChanged)

public:
    // A count's text in the current language.
    using CountText = QString (AppLocalizations::*)(qint64) const;

    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] int activeCount() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString activeCountText() const;

signals:
    void repositoriesChanged();

protected:
    RepositoryListModel(int activeRole, CountText countText, CountText activeCountText, QObject* parent);

    // The rows follow the stream of `repositories` (none: the list empties).
    virtual void followRepositories(RepositoryProviders* repositories) = 0;

private:
    QPointer<RepositoryProviders> m_repositories;
    int m_activeRole;
    CountText m_countText;
    CountText m_activeCountText;
};

} // namespace brixo
