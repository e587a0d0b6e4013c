#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace brixo {

// Enter of the main block or of the numeric pad ends a scanned code.
[[nodiscard]] bool endsBarcode(int key);

// The character a scanner's key press adds to a code: digits of either block, letters A to Z upper-cased
// and the few symbols codes carry; none for every other key, which the screen then receives. text is the
// event's text; synthetic presses without one are read by their key.
[[nodiscard]] std::optional<QChar> barcodeCharacter(int key, const QString& text);

} // namespace brixo
