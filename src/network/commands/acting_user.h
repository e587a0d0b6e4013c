#pragma once

#include "data/enums/user_role.h"

#include <QString>
#include <optional>

namespace brixo {

// The user a write is made for: on the sync server the connection's signed-in user, locally this PC's.
struct ActingUser {
    QString id;
    QString name;
    UserRole role = UserRole::cashier;

    friend bool operator==(const ActingUser&, const ActingUser&) = default;
};

// Where the writers read the acting user from; nullopt while nobody is signed in.
class ActingUserContext {
public:
    virtual ~ActingUserContext() = default;
    [[nodiscard]] virtual std::optional<ActingUser> actingUser() const = 0;
};

// This PC's signed-in user.
class SignedInUserHolder final : public ActingUserContext {
public:
    [[nodiscard]] std::optional<ActingUser> actingUser() const override { return m_user; }
    void signIn(ActingUser user) { m_user = std::move(user); }
    void signOut() { m_user.reset(); }

private:
    std::optional<ActingUser> m_user;
};

// A fixed acting user, for one command executed on behalf of a connection's user.
class FixedActingUser final : public ActingUserContext {
public:
    explicit FixedActingUser(std::optional<ActingUser> user)
        : m_user(std::move(user)) {}
    [[nodiscard]] std::optional<ActingUser> actingUser() const override { return m_user; }

private:
    std::optional<ActingUser> m_user;
};

} // namespace brixo
