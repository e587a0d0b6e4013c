#pragma once

#include "core/session/user_view_model.h"

#include <QCoroTask>
#include <optional>

namespace brixo {

class AuthSession;

// The signed-in user; a failed read of the sign-in state counts as nobody signed in (and is logged).
[[nodiscard]] QCoro::Task<std::optional<UserViewModel>> signedInUserOrNone(AuthSession& auth);

} // namespace brixo
