/*
 * Compares two ways to compute a SHA-256 digest, over a whole file and over bytes added piece by
 * piece, with each other and with Qt's own hash. Each size is written to a file, digested there,
 * then fed from memory in several piece sizes.
 */
#include "core/update/private_files.h"
#include "core/update/sha256_digest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Sizes around the pieces the whole-file digest reads, and several of them.
const std::vector<qsizetype> sizes{
    0, 1, ownFileChunk - 1, ownFileChunk, ownFileChunk + 1, 5 * ownFileChunk + 3};

// The values repeat every 251 bytes, so pieces swapped or lost show in the digest.
QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 131 % 251);
    return bytes;
}

// The last piece is cut to what is left: 10 bytes in pieces of 4 give 4, 4 and 2. Without bytes
// nothing is added, and the digest is that of empty input.
std::optional<QByteArray> digestInPieces(const QByteArray& bytes, qsizetype piece) {
    Sha256Digest digest;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        digest.add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return digest.finishHex();
}

// Fed in pieces that never line up with the file's reads, the digest equals the whole file's.
TEST(Sha256DigestTest, PiecesGiveTheWholeFilesDigest) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("installer.exe"));
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        const QByteArray bytes = patterned(size);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), size);
        // Closing flushes the buffered bytes, which the digest must find in the file.
        file.close();
        const std::optional<QByteArray> whole = ownFileSha256(path);
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(*whole, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

        for (const qsizetype piece : {qsizetype(4093), qsizetype(65'535), ownFileChunk + 1})
            EXPECT_EQ(digestInPieces(bytes, piece), whole) << "pieces of " << piece;
    }
}

} // namespace
} // namespace brixo
