/*
 * Checks how passwords become stored text and how that text is judged later. A hash has the form
 * pbkdf2:rounds:salt:key, and an older sha256:salt:digest form must still verify. Known keys pin
 * the derivation itself, since a round trip through hash() and verify() alone would also pass if
 * both made the same mistake. A table of malformed values then fixes what verify() refuses, and
 * the last test covers the prefix check that tells plain text from hashes.
 */
#include "core/security/password_hasher.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Keys computed independently (Python's hashlib.pbkdf2_hmac and hashlib.sha256).
const QString saltOf0f = QString(QStringLiteral("0f")).repeated(32);
// Holds for 100000 rounds with the 64-character salt above taken as text.
const QString keyOfSecreto =
    QStringLiteral("4bf7fee7dbe1c9a422ebad1f8b387d028915cc6884d20069d85a60b3f80eeb10");
// The same password and salt, derived over the 32 bytes the salt text spells instead of its 64 characters.
const QString keyOverDecodedSalt =
    QStringLiteral("995ddfa729715c138f24d476730c17500db4600f67243e9d4b1d80de34b8615a");

// Rounds are passed as text so that a case can also write a malformed count: "1", "sal" and a key
// give "pbkdf2:1:sal:" followed by the key.
QString pbkdf2Stored(const QString& rounds, const QString& salt, const QString& key) {
    return QStringLiteral("pbkdf2:") + rounds + u':' + salt + u':' + key;
}

TEST(PasswordHasherTest, HashGivesTheCurrentFormWithAFreshSaltEachTime) {
    const QString first = PasswordHasher::hash(QStringLiteral("secreto"));
    const QString second = PasswordHasher::hash(QStringLiteral("secreto"));
    // The prefix "pbkdf2:100000:" has 14 characters; a 64-digit salt, a colon and a 64-digit key
    // bring it to 143.
    EXPECT_EQ(first.size(), 143);
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2:100000:")));
    const QStringList parts = first.split(u':');
    ASSERT_EQ(parts.size(), 4);
    for (const QString& hex : {parts[2], parts[3]}) {
        EXPECT_EQ(hex.size(), 64);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(hex).hasMatch())
            << hex.toStdString();
    }
    // Equal passwords must differ in storage, so both salts have to be read back from the stored
    // text for the two checks below.
    EXPECT_NE(first, second);
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("secreto"), first));
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("secreto"), second));
    EXPECT_FALSE(PasswordHasher::verify(QStringLiteral("Secreto"), first));
    EXPECT_FALSE(PasswordHasher::isPlaintext(first));
}

TEST(PasswordHasherTest, EmptyAndNonAsciiPasswordsHashAndVerify) {
    // An empty password is hashed like any other; its wrong counterpart below is just "x".
    for (const QString& password : {QString(), QStringLiteral("contraseña ñandú")}) {
        const QString stored = PasswordHasher::hash(password);
        EXPECT_TRUE(PasswordHasher::verify(password, stored));
        EXPECT_FALSE(PasswordHasher::verify(password + u'x', stored));
    }
}

struct VerifyCase {
    const char* name;
    QString password;
    QString stored;
    bool expected;
};

TEST(PasswordHasherTest, VerifyAcceptsExactlyTheWellFormedMatchingValues) {
    const QString legacyDigest =
        QStringLiteral("51ce8bfb2da34b4e218ea0f985c9c062306359e75d56a8bc079a50e1770d7e6c");
    // Count 1 with the short salt "sal" must pass, so verify() has to use the stored count and
    // salt and not the ones hash() writes. Key text is compared exactly, so upper-case digits
    // fail. A colon inside a salt adds a part, as in sha256:salt:123:digest, and fails too.
    const VerifyCase cases[] = {
        {"known key", QStringLiteral("secreto"),
         pbkdf2Stored(QStringLiteral("100000"), saltOf0f, keyOfSecreto), true},
        {"wrong password", QStringLiteral("secret"),
         pbkdf2Stored(QStringLiteral("100000"), saltOf0f, keyOfSecreto), false},
        {"salt taken as decoded bytes", QStringLiteral("secreto"),
         pbkdf2Stored(QStringLiteral("100000"), saltOf0f, keyOverDecodedSalt), false},
        {"upper-case key", QStringLiteral("secreto"),
         pbkdf2Stored(QStringLiteral("100000"), saltOf0f, keyOfSecreto.toUpper()), false},
        {"stored count honoured", QStringLiteral("abc"),
         pbkdf2Stored(QStringLiteral("1"), QStringLiteral("sal"),
                      QStringLiteral("973267a1def98a17c24725e6971ec88c235b22d9cee366308810567e67443b6d")),
         true},
        {"count zero", QStringLiteral("secreto"), pbkdf2Stored(QStringLiteral("0"), saltOf0f, keyOfSecreto),
         false},
        {"count negative", QStringLiteral("secreto"),
         pbkdf2Stored(QStringLiteral("-5"), saltOf0f, keyOfSecreto), false},
        {"count not a number", QStringLiteral("secreto"),
         pbkdf2Stored(QStringLiteral("many"), saltOf0f, keyOfSecreto), false},
        {"five parts", QStringLiteral("secreto"),
         pbkdf2Stored(QStringLiteral("100000"), saltOf0f, keyOfSecreto) + QStringLiteral(":x"), false},
        {"legacy", QStringLiteral("clave"), QStringLiteral("sha256:salt123:") + legacyDigest, true},
        {"legacy upper case", QStringLiteral("clave"),
         QStringLiteral("sha256:salt123:") + legacyDigest.toUpper(), false},
        {"legacy four parts", QStringLiteral("clave"), QStringLiteral("sha256:salt:123:") + legacyDigest,
         false},
        {"plain text equal to the password", QStringLiteral("clave"), QStringLiteral("clave"), false},
        {"empty stored value", QString(), QString(), false},
    };
    for (const VerifyCase& c : cases)
        EXPECT_EQ(PasswordHasher::verify(c.password, c.stored), c.expected) << c.name;
}

// Only the prefix with its colon counts: "pbkdf2" is plain text, while "pbkdf2:" is not, although
// it holds no key.
TEST(PasswordHasherTest, PlainTextIsWhatHasNeitherPrefix) {
    EXPECT_TRUE(PasswordHasher::isPlaintext(QStringLiteral("clave")));
    EXPECT_TRUE(PasswordHasher::isPlaintext(QStringLiteral("pbkdf2")));
    EXPECT_TRUE(PasswordHasher::isPlaintext(QString()));
    EXPECT_FALSE(PasswordHasher::isPlaintext(QStringLiteral("sha256:s:d")));
    EXPECT_FALSE(PasswordHasher::isPlaintext(QStringLiteral("pbkdf2:")));
}

} // namespace
} // namespace brixo
