#pragma once

#include "core/session/user_view_model.h"

#include <QVariantList>
#include <optional>

namespace brixo {

// Changing and deleting the rows of a list screen (waste records, purchases, returns, expenses) is for
// admins and managers; nobody signed in cannot.
[[nodiscard]] bool canChangeListRows(const std::optional<UserViewModel>& user);

// A row's long-press sheet: "view" for everyone, "edit" and "delete" for those who may change rows; each
// {action, text, icon}.
[[nodiscard]] QVariantList rowQuickActions(bool canChange);
// A row's secondary-click menu: "edit" and "delete", or nothing for those who may not change rows.
[[nodiscard]] QVariantList rowMenuEntries(bool canChange);

} // namespace brixo
