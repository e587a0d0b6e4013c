#pragma once

#include "core/components/mode_stream.h"
#include "core/services/task_spawner.h"
#include "data/providers/repository_providers.h"

#include <QAbstractListModel>
#include <QCoroTask>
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
        followStream(
            providers, [this, &rows] { replace(rows, {}); }, std::move(makeStream),
            [this, &rows](std::vector<Row> next) {
                replace(rows, std::move(next));
                setStatus(false, {});
            });
    }

    // The same for a model with steps of its own: each start calls `clear` to empty the rows, and each
    // delivery goes to `onValue`, which ends the loading when its rows are in place.
    template <class MakeStream, class OnValue>
    void followStream(RepositoryProviders* providers, std::function<void()> clear, MakeStream makeStream,
                      OnValue onValue) {
        auto restart = [this, clear = std::move(clear), makeStream = std::move(makeStream),
                        onValue = std::move(onValue)] {
            m_stream.stop();
            clear();
            setStatus(m_stream.providers() != nullptr, {});
            m_stream.listen(this, makeStream, onValue,
                            [this](const QString& error) { setStatus(false, error); });
        };
        m_stream.setProviders(providers, this, restart);
        restart();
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
    [[nodiscard]] QCoro::Task<> runWrite(QCoro::Task<> write, FailureText failureText, bool deletion);

    ModeStream m_stream;
    bool m_loading = false;
    QString m_error;
};

// What a failed write shows where the error's own text says enough: "Error: " + that text.
[[nodiscard]] QString writeFailureText(const std::exception_ptr& failure);

// The row of `rows` whose id is `id`, or null.
template <class Row> [[nodiscard]] const Row* findById(const std::vector<Row>& rows, const QString& id) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&id](const Row& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace brixo
