#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace brixo {

// Opened once, when a sign-in try has been answered.
class SignInGate final : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] bool isOpen() const { return m_open; }
    void open();

signals:
    void opened();

private:
    bool m_open = false;
};

// Slows down the guessing of passwords from one address, over all its connections: its tries are answered
// one after another, and after five failed ones in a row each further try waits, from the previous answer,
// twice as long as the one before (the durations' first wait up to their longest). A success starts the
// address afresh.
class SignInThrottle {
public:
    static constexpr int freeFailures = 5;

    // One try's place in its address's line; held until the try is answered.
    class Turn {
    public:
        struct Address;
        Turn(std::shared_ptr<Address> address, std::shared_ptr<SignInGate> gate);
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        // Lets the next try of the address go on; a try left unanswered counts as none.
        ~Turn();

        void failed();
        void succeeded();

    private:
        std::shared_ptr<Address> m_address;
        std::shared_ptr<SignInGate> m_gate;
    };

    // Resumes when every earlier try of the address was answered and its delay since the last answer passed.
    [[nodiscard]] QCoro::Task<std::unique_ptr<Turn>> awaitTurn(const QString& address);

    // The wait after the given run of failures.
    [[nodiscard]] static std::chrono::milliseconds delayAfter(int failures);

private:
    QHash<QString, std::shared_ptr<Turn::Address>> m_addresses;
};

} // namespace brixo
