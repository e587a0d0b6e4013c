#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <optional>

struct evp_md_ctx_st;

namespace brixo {

// A SHA-256 fed piece by piece. OpenSSL's digest uses the processor's SHA instructions: for an installer of
// 200 MB a sixth of the time QCryptographicHash's portable code needs.
class Sha256Digest {
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void add(QByteArrayView bytes);
    // The 64 lower-case hex digits of what was added; none when the library failed or the digest had already
    // ended. Ends the digest: later bytes are not taken.
    [[nodiscard]] std::optional<QByteArray> finishHex();

private:
    struct FreeContext {
        void operator()(evp_md_ctx_st* context) const;
    };

    std::unique_ptr<evp_md_ctx_st, FreeContext> m_context;
    // Until the end or the library's first failure.
    bool m_open = false;
};

} // namespace brixo
