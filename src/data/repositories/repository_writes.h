#pragma once

#include "data/repositories/repository_bases.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace brixo {

// A create or update that fails like a thrown error when the repository answers with an unsuccessful
// result (a client's command that the server refused or that timed out), so that the caller keeps its
// dialog open and shows why.
template <class T>
QCoro::Task<> saveRecord(std::shared_ptr<WriteRepository<T>> repository, T record, bool update) {
    // The call is made before its co_await: GCC 12 may destroy an argument made inside a co_await
    // expression twice.
    QCoro::Task<CommandResult> writing =
        update ? repository->update(std::move(record)) : repository->create(std::move(record));
    requireSuccess(co_await std::move(writing));
}

// The same for a deletion.
template <class T> QCoro::Task<> deleteRecord(std::shared_ptr<WriteRepository<T>> repository, QString id) {
    QCoro::Task<CommandResult> deleting = repository->deleteById(std::move(id));
    requireSuccess(co_await std::move(deleting));
}

// A deletion through the repository that `repository()` hands out when the write starts: a repository that
// cannot be had (a client PC without its server) fails the write like a refusal.
template <class T>
QCoro::Task<> deleteRecordFrom(std::function<std::shared_ptr<WriteRepository<T>>()> repository, QString id) {
    QCoro::Task<> deleting = deleteRecord<T>(repository(), std::move(id));
    co_await std::move(deleting);
}

} // namespace brixo
