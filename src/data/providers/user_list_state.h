#pragma once

#include "data/providers/stream_value.h"
#include "data/records/user.h"

#include <QObject>
#include <QString>
#include <vector>

namespace brixo {

class AppDatabase;

// The users of this PC's own database in every mode (on a client PC its replica), for the filter bars of
// the audit log, expenses, purchases, returns and transactions. Follows the table from the first use on.
class UserListState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY usersChanged)
    Q_PROPERTY(QString error READ error NOTIFY usersChanged)

public:
    explicit UserListState(AppDatabase& database, QObject* parent = nullptr);

    // Newest first. The first reader starts the stream.
    [[nodiscard]] const std::vector<User>& users();
    [[nodiscard]] bool loaded() const { return m_users.loaded; }
    [[nodiscard]] QString error() const { return m_users.error; }

signals:
    void usersChanged();

private:
    AppDatabase& m_database;
    StreamValue<std::vector<User>> m_users;
    bool m_started = false;
};

} // namespace brixo
