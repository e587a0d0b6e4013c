/*
 * Keeps the loading and error state a list shows and runs its writes as coroutines that no caller
 * waits for. Both spawn methods hand over to runWrite, which turns the outcome into at most one
 * signal.
 */
#include "core/components/live_list_model.h"

#include "core/l10n/l10n.h"

#include <QPointer>

namespace brixo {

QString writeFailureText(const std::exception_ptr& failure) {
    return currentL10n().sErrorErr(errorText(failure));
}

LiveListModel::LiveListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void LiveListModel::setStatus(bool loading, const QString& error) {
    m_loading = loading;
    m_error = error;
    emit stateChanged();
}

void LiveListModel::spawnWrite(QCoro::Task<> write, FailureText failureText) {
    spawn(runWrite(std::move(write), std::move(failureText), false));
}

void LiveListModel::spawnDeletion(QCoro::Task<> write, FailureText failureText) {
    spawn(runWrite(std::move(write), std::move(failureText), true));
}

QCoro::Task<> LiveListModel::runWrite(QCoro::Task<> write, FailureText failureText, bool deletion) {
    // The model can be destroyed while the write is suspended; the guard is checked before a
    // signal is emitted on it.
    QPointer<LiveListModel> self(this);
    QString failure;
    try {
        co_await std::move(write);
    } catch (...) {
        // An empty text counts as success further down, so failureText has to return a non-empty
        // one.
        failure = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        emit failed(failure);
    else if (deletion)
        emit deleted();
}

} // namespace brixo
