/*
 * Gives QML the session's current user and sends avatar changes back through a callback. No user
 * is kept here: each read asks AuthSession again, and its userChanged is forwarded so that
 * bindings re-read.
 */
#include "features/users/signed_in_profile.h"

#include "core/session/session_services.h"
#include "features/users/users_list_model.h"

namespace brixo {

SignedInProfile::SignedInProfile(AuthSession& auth, UserUpdate updateUser, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_updateUser(std::move(updateUser)) {
    connect(&m_auth, &AuthSession::userChanged, this, &SignedInProfile::userChanged);
}

QVariantMap SignedInProfile::user() const {
    const std::optional<UserViewModel> user = m_auth.userNow();
    return user ? userViewModelMap(*user) : QVariantMap();
}

bool SignedInProfile::signedIn() const {
    return m_auth.userNow().has_value();
}

void SignedInProfile::avatarChanged(const QString& fileName) {
    std::optional<UserViewModel> user = m_auth.userNow();
    if (!user || user->avatarPath == fileName)
        return;
    // This edits a local copy; the session learns of the new path only through m_updateUser.
    user->avatarPath = fileName;
    m_updateUser(std::move(*user));
}

} // namespace brixo
