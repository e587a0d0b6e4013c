#pragma once

#include <QString>

namespace brixo {

// A random version-4 UUID as 36 lowercase characters (8-4-4-4-12), from a secure source.
[[nodiscard]] QString generateUuid();

} // namespace brixo
