#pragma once

#include <QString>

namespace brixo {

// The one stored form of a user password and the only comparison of a typed password with it.
// Current form: "pbkdf2:<iterations>:<64-hex salt>:<64-hex PBKDF2-HMAC-SHA256 key>"; the older
// "sha256:<salt>:<hex digest of salt + password>" is still accepted. Anything else is plain text, which
// never verifies.
// Each hash or current-form verify costs 100,000 HMAC rounds (tens of milliseconds): keep it off the UI
// loop and off the database worker.
class PasswordHasher {
public:
    static constexpr int iterations = 100000;

    PasswordHasher() = delete;

    // A fresh random salt on every call.
    [[nodiscard]] static QString hash(const QString& password);
    // False for every malformed stored value; never throws.
    [[nodiscard]] static bool verify(const QString& password, const QString& stored);
    // True when the value is in neither stored form.
    [[nodiscard]] static bool isPlaintext(const QString& stored);
};

} // namespace brixo
