/*
 * Opens the database stream of users on the first read only; each later read returns the value
 * last delivered, so a list nobody reads costs no query.
 */
#include "data/providers/user_list_state.h"

#include "data/app_database/app_database.h"
#include "data/repositories/watch_stream.h"

namespace brixo {

UserListState::UserListState(AppDatabase& database, QObject* parent)
    : QObject(parent)
    , m_database(database) {}

const std::vector<User>& UserListState::users() {
    if (!m_started) {
        // Set before the stream starts, so a read made while follow runs cannot start another.
        m_started = true;
        m_users.follow([this] { return databaseStream(m_database.database(), m_database.usersDao().watchUsers()); },
                       this, asDelivered, [this] { emit usersChanged(); });
    }
    return m_users.value;
}

} // namespace brixo
