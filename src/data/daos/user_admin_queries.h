#pragma once

#include "data/records/user_area.h"

#include <QString>
#include <vector>

namespace brixo {

class Connection;

// The reads and the password write of user administration, beside UsersDao. Run on the database worker.
namespace user_admin {

// A user other than `userId` (any user when it is empty) has the admin role.
[[nodiscard]] bool adminExistsBesides(Connection& connection, const QString& userId);
// Rows of other tables (turns, sales, carts, stock movements, waste, returns, purchases, expenses, fixed
// expenses, audit entries) name the user: deleting it would leave them without their author.
[[nodiscard]] bool hasHistory(Connection& connection, const QString& userId);
// Every user's area links, in table order: one read for a whole list of users.
[[nodiscard]] std::vector<UserArea> allUserAreas(Connection& connection);
// Stores a password already in stored form, with updated_at now.
void storePassword(Connection& connection, const QString& userId, const QString& stored);

} // namespace user_admin
} // namespace brixo
