#pragma once

#include <QString>
#include <exception>

namespace brixo {

class AppLocalizations;

// One sentence for the user about any caught error, in the given language.
[[nodiscard]] QString friendlyErrorMessage(const AppLocalizations& l10n, const std::exception_ptr& error);
// What a failed write shows: "Error: " and that sentence, in the current language.
[[nodiscard]] QString friendlyWriteFailure(const std::exception_ptr& error);

} // namespace brixo
