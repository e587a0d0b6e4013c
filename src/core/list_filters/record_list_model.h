#pragma once

#include "core/list_filters/filtered_list_model.h"
#include "core/list_filters/list_screen_services.h"
#include "data/records/user.h"
#include "network/commands/command_result.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace brixo {

// A list screen of stored records on its screen's services: the user list refreshes the export's
// description (and whatever else the screen shows of it), rows are changed by admins and managers, and a
// confirmed delete goes through the mode's repository, its failure shown with the confirmation open.
class RecordListModel : public FilteredListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
    using FilteredListModel::FilteredListModel;

    [[nodiscard]] bool deleting() const { return m_deleting; }
    // The confirmed delete; deleted() or failed(message) follows, the confirmation open on a failure.
    Q_INVOKABLE void confirmDelete(const QString& id);

signals:
    void deletingChanged();
    void failed(const QString& message);

protected:
    void setScreenServices(ListScreenServices* services);
    // Admins and managers, read when a sheet, menu or detail is built.
    [[nodiscard]] bool canChangeRows() const;
    // The users for a description: none while they load or when their read failed.
    [[nodiscard]] std::optional<std::vector<User>> loadedUsers() const;
    // The users shown in rows: none until they load.
    [[nodiscard]] const std::vector<User>& rowUsers() const;
    // The user list changed: the export's description follows.
    virtual void usersChanged();
    // Starts the mode's delete of the record.
    [[nodiscard]] virtual QCoro::Task<CommandResult> deleteRecord(RepositoryProviders& repositories,
                                                                  const QString& id) = 0;
    // What a failed delete shows: "Error: " and the failure's text.
    [[nodiscard]] virtual QString deleteFailure(const std::exception_ptr& error) const;
    virtual void deleted() = 0;
    void dropJoins() override {}

private:
    QPointer<ListScreenServices> m_services;
    bool m_deleting = false;
};

// A repository's delete awaited while the repository is held: the mode's providers may replace it meanwhile.
template <class Repository>
QCoro::Task<CommandResult> deleteThrough(std::shared_ptr<Repository> repository, QString id) {
    QCoro::Task<CommandResult> deleting = repository->deleteById(std::move(id));
    co_return co_await std::move(deleting);
}

} // namespace brixo
