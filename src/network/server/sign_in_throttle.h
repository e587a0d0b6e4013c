#pragma once

#include <QHash>
#include <QString>
#include <chrono>

namespace brixo {

// Slows down the guessing of passwords from one address: after five failed sign-ins in a row each further
// attempt waits twice as long as the one before (the durations' first wait up to their longest); a success
// starts the address afresh.
class SignInThrottle {
public:
    static constexpr int freeFailures = 5;

    [[nodiscard]] std::chrono::milliseconds delayFor(const QString& address) const;
    void failed(const QString& address);
    void succeeded(const QString& address);

private:
    QHash<QString, int> m_failures;
};

} // namespace brixo
