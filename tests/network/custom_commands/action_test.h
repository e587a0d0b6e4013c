#pragma once

#include "custom_command_test.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace brixo::test {

// What one custom command did: its result, its committed row changes in journal order ("<type>
// <entityType> <id>") and everything it wrote back (the result and each change's data, as JSON texts).
struct Executed {
    CommandResult result;
    std::vector<QString> changes;
    std::string written;
};

// The custom-command fixture, acting for a chosen user (none by default).
class ActionTest : public CustomCommandTest {
protected:
    void actAs(const ActingUser& user) { m_users.signIn(user); }
    [[nodiscard]] Executed run(const QString& entityType, const QString& action,
                               const std::optional<QString>& entityId, const Json& data);
};

// A command that must fail, with the text of its failure.
struct RefusalCase {
    const char* name;
    QString entityType;
    QString action;
    std::optional<QString> entityId;
    Json data;
    QString error;
};

// Whether the changes are the expected ones in order; in `expected`, "$id" stands for `newId` and an id "*"
// for any id (a row the command created besides the one it names).
[[nodiscard]] bool sameChanges(const std::vector<QString>& changes, const std::vector<QString>& expected,
                               const QString& newId = {});

// Whether the result or a change mentions a password or a stored password hash.
[[nodiscard]] bool carriesPassword(const Executed& executed);

} // namespace brixo::test
