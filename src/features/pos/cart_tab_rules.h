#pragma once

#include <QString>

namespace brixo {

enum class CartNameCheck { ok, tooShort, tooLong };

// A new cart's name has 2 to 30 characters once the blanks around it are removed; the name itself is
// passed on as typed.
[[nodiscard]] CartNameCheck checkCartName(const QString& text);

// "1 producto", "3 productos": the number of lines of a cart (not its units), the same in every language.
[[nodiscard]] QString productCountText(int lineCount);

// Below 600 the counter shows the catalogue alone, with the cart in a sheet.
[[nodiscard]] bool isNarrowPosLayout(double width);

} // namespace brixo
