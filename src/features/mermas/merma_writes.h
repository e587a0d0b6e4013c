#pragma once

#include "core/session/user_view_model.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace brixo {

class MermaRepository;

// Changing and deleting waste records is for admins and managers; nobody signed in cannot.
[[nodiscard]] bool canManageMermas(const std::optional<UserViewModel>& user);

// Deletes the record through the mode's repository: none on success, else the text to show after
// "Error: " (a thrown failure's text, or a refused command's message).
// Both stay the caller's while it awaits.
[[nodiscard]] QCoro::Task<std::optional<QString>> deleteMerma(MermaRepository& repository, const QString& id);

} // namespace brixo
