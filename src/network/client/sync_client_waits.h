#pragma once

#include "data/records/json_value.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <set>

namespace brixo {

// A one-time completion that a coroutine waits for with a limit: completed or failed once, later calls
// change nothing.
class OneShot final : public QObject {
    Q_OBJECT

public:
    void complete() { settle(nullptr); }
    void fail(std::exception_ptr error) { settle(std::move(error)); }
    [[nodiscard]] bool isOpen() const { return !m_settled; }

    // True once settled (its failure rethrown), false when the limit passed first. The caller keeps the
    // object alive across the wait.
    QCoro::Task<bool> wait(std::chrono::milliseconds limit);

signals:
    void settled();

private:
    void settle(std::exception_ptr error);

    bool m_settled = false;
    std::exception_ptr m_error;
};

// A requested snapshot: the rows collected by table key and the chunks seen.
struct SnapshotCollection {
    std::shared_ptr<OneShot> done = std::make_shared<OneShot>();
    Json tables = Json::object();
    std::set<qint64> received;
    std::optional<qint64> expected;
};

} // namespace brixo
