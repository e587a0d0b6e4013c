#include "core/update/sha256_stream.h"

#include <QPromise>
#include <memory>

namespace brixo {

Sha256Stream::Sha256Stream() {
    m_thread.setMaxThreadCount(1);
}

Sha256Stream::~Sha256Stream() {
    m_thread.clear();
    m_thread.waitForDone();
}

void Sha256Stream::add(QByteArray bytes) {
    m_thread.start([this, bytes = std::move(bytes)] { m_digest.add(bytes); });
}

QFuture<std::optional<QByteArray>> Sha256Stream::finishHex() {
    // A plain task behind the pieces, not QtConcurrent::run: a caller blocking on that future may take its
    // task off the queue and run it at once, ahead of the pieces still waiting.
    auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
    QFuture<std::optional<QByteArray>> digest = promise->future();
    promise->start();
    m_thread.start([this, promise] {
        promise->addResult(m_digest.finishHex());
        promise->finish();
    });
    return digest;
}

} // namespace brixo
