/*
 * Turns a password into one colon-separated text and checks a typed password against such a text.
 * Hashing draws a salt, derives a key from it and joins prefix, round count, salt and key.
 * Verifying picks the scheme by the prefix, splits the text, computes again with the salt found
 * there and compares the hex texts. No state is kept between calls.
 */
#include "core/security/password_hasher.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <limits>
#include <openssl/evp.h>

namespace brixo {

namespace {

const QString pbkdf2Prefix = QStringLiteral("pbkdf2:");
const QString sha256Prefix = QStringLiteral("sha256:");
constexpr int keyBytes = 32;
constexpr int saltBytes = 32;

QString generateSalt() {
    // 32 bytes make 8 words of 32 bits; fillRange fills quint32 values, so the salt is drawn as
    // words and then read as bytes.
    std::array<quint32, saltBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    // Hex turns the 32 bytes into 64 characters without a colon, so the salt cannot upset the
    // later split on ':'.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words.data()), saltBytes).toHex());
}

// The derived key as lower-case hex; the salt enters as the UTF-8 bytes of its text, not the bytes it spells.
QString computePbkdf2(const QString& salt, const QString& password, int rounds) {
    const QByteArray key = password.toUtf8();
    const QByteArray saltText = salt.toUtf8();
    std::array<unsigned char, keyBytes> derived{};
    PKCS5_PBKDF2_HMAC(key.constData(), int(key.size()),
                      reinterpret_cast<const unsigned char*>(saltText.constData()), int(saltText.size()),
                      rounds, EVP_sha256(), keyBytes, derived.data());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(derived.data()), keyBytes).toHex());
}

QString computeSha256(const QString& salt, const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Walks the whole length whatever the first difference, so the time tells nothing about where it is.
bool constantTimeEquals(const QString& a, const QString& b) {
    // The loop indexes b by the length of a, so unequal lengths must leave here.
    if (a.size() != b.size())
        return false;
    char16_t difference = 0;
    // XOR gives 0 only for equal units, and OR keeps every bit once it is set.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= a[i].unicode() ^ b[i].unicode();
    return difference == 0;
}

bool verifyPbkdf2(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(u':');
    if (parts.size() != 4)
        return false;
    // The count comes from the stored text, not from the constant, so values made with another
    // count still verify after the constant changes.
    const qint64 rounds = parts[1].toLongLong(); // 0 when it does not parse
    // The range is tested before the cast to int: 2147483648 is refused here instead of changing
    // its value in the cast.
    if (rounds <= 0 || rounds > std::numeric_limits<int>::max())
        return false;
    return constantTimeEquals(computePbkdf2(parts[2], password, int(rounds)), parts[3]);
}

bool verifySha256(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(u':');
    if (parts.size() != 3)
        return false;
    return constantTimeEquals(computeSha256(parts[1], password), parts[2]);
}

} // namespace

QString PasswordHasher::hash(const QString& password) {
    const QString salt = generateSalt();
    return pbkdf2Prefix + QString::number(iterations) + u':' + salt + u':' +
           computePbkdf2(salt, password, iterations);
}

bool PasswordHasher::verify(const QString& password, const QString& stored) {
    if (stored.startsWith(pbkdf2Prefix))
        return verifyPbkdf2(password, stored);
    if (stored.startsWith(sha256Prefix))
        return verifySha256(password, stored);
    return false;
}

bool PasswordHasher::isPlaintext(const QString& stored) {
    return !stored.startsWith(pbkdf2Prefix) && !stored.startsWith(sha256Prefix);
}

} // namespace brixo
