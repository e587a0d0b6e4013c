#pragma once

#include "core/services/task_spawner.h"
#include "data/database/watch_handle.h"
#include "data/providers/repository_providers.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace brixo {

// A management screen's list: the rows of a live stream with its loading and error state, and the card
// menus' writes, which report a failure through failed(message) and a done deletion through deleted().
// The model keeps its rows itself and says which vector a stream fills.
class LiveListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    // The message a failed write shows.
    using FailureText = std::function<QString(const std::exception_ptr&)>;

    explicit LiveListModel(QObject* parent = nullptr);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString error() const { return m_error; }
    // The derived model's rowCount(), over the rows it keeps.
    [[nodiscard]] int count() const { return rowCount(); }

signals:
    void stateChanged();
    void deleted();
    void failed(const QString& message);

protected:
    // `rows` follow the stream of makeStream(*providers) from an empty list that loads until the first
    // delivery, started over at each change of the operation mode; without providers they stay empty. A
    // failed stream, or one that cannot be had, keeps its error.
    template <class Row, class MakeStream>
    void follow(std::vector<Row>& rows, RepositoryProviders* providers, MakeStream makeStream) {
        if (m_providers)
            disconnect(m_providers, nullptr, this, nullptr);
        m_providers = providers;
        m_restart = [this, &rows, makeStream] { restart(rows, makeStream); };
        if (m_providers)
            connect(m_providers, &RepositoryProviders::repositoriesChanged, this, [this] { m_restart(); });
        m_restart();
    }

    // Puts `next` in place of `rows` in one reset of the views.
    template <class Row> void replace(std::vector<Row>& rows, std::vector<Row> next) {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }

    void setStatus(bool loading, const QString& error);

    // Follow a started write without a waiting caller; failed(failureText(its failure)) follows a
    // failure, and deleted() a deletion that went through.
    void spawnWrite(QCoro::Task<> write, FailureText failureText);
    void spawnDeletion(QCoro::Task<> write, FailureText failureText);

private:
    template <class Row, class MakeStream>
    void restart(std::vector<Row>& rows, const MakeStream& makeStream) {
        m_watch = {};
        replace(rows, {});
        setStatus(m_providers != nullptr, {});
        if (!m_providers)
            return;
        try {
            m_watch =
                makeStream(*m_providers)
                    .listen(
                        [this, &rows](std::vector<Row> next) {
                            replace(rows, std::move(next));
                            setStatus(false, {});
                        },
                        this, [this](std::exception_ptr failure) { setStatus(false, errorText(failure)); });
        } catch (...) {
            setStatus(false, errorText(std::current_exception()));
        }
    }

    [[nodiscard]] QCoro::Task<> runWrite(QCoro::Task<> write, FailureText failureText, bool deletion);

    QPointer<RepositoryProviders> m_providers;
    std::function<void()> m_restart;
    WatchHandle m_watch;
    bool m_loading = false;
    QString m_error;
};

// The row of `rows` whose id is `id`, or null.
template <class Row> [[nodiscard]] const Row* findById(const std::vector<Row>& rows, const QString& id) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&id](const Row& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace brixo
