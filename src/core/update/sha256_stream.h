#pragma once

#include "core/update/sha256_digest.h"

#include <QByteArray>
#include <QFuture>
#include <QThreadPool>
#include <optional>

namespace brixo {

// A SHA-256 computed on a thread of its own while the bytes still arrive, so that hashing a download takes
// no time from the thread that receives and writes it. The pieces are hashed in the order given.
class Sha256Stream {
public:
    Sha256Stream();
    // Drops the pieces not hashed yet and waits for the one in hand.
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    // Shares the bytes, no copy.
    void add(QByteArray bytes);
    // The lower-case hex digest of every piece added before, once they are hashed; none when the library
    // failed. Ends the stream.
    [[nodiscard]] QFuture<std::optional<QByteArray>> finishHex();

private:
    Sha256Digest m_digest;
    // One thread: the pieces are taken in order.
    QThreadPool m_thread;
};

} // namespace brixo
