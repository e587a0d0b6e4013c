#pragma once

#include <QString>
#include <optional>

namespace brixo {

// How a comanda is named to people: "#" and its turn number, or, without one, "#" and the first six
// characters of its id in upper case. A turn number of 0 gives "#0".
[[nodiscard]] QString formatComandaDisplayId(const QString& id, std::optional<qint64> turnNumber);

} // namespace brixo
