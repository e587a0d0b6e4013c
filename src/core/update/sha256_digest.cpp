/*
 * Wraps an OpenSSL digest context behind one flag, m_open, which turns false at the first failed
 * call or at the finish; from then on added bytes are ignored and no digest is returned.
 */
#include "core/update/sha256_digest.h"

#include <openssl/evp.h>
#include <utility>

namespace brixo {

void Sha256Digest::FreeContext::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

Sha256Digest::Sha256Digest()
    : m_context(EVP_MD_CTX_new()) {
    m_open = m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) == 1;
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::add(QByteArrayView bytes) {
    if (m_open && !bytes.isEmpty())
        m_open = EVP_DigestUpdate(m_context.get(), bytes.data(), static_cast<size_t>(bytes.size())) == 1;
}

std::optional<QByteArray> Sha256Digest::finishHex() {
    // Clears the flag before finishing, so a second call returns none instead of finalising the
    // same context twice.
    if (!std::exchange(m_open, false))
        return std::nullopt;
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
        return std::nullopt;
    digest.truncate(static_cast<qsizetype>(length));
    return digest.toHex();
}

} // namespace brixo
