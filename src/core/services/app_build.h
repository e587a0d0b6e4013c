#pragma once

#include <QString>

namespace brixo {

// The build number that follows the application's version ("0.1.0+815"). The start-up sets it once, before
// any screen reads it; empty when nothing set it.
void setAppBuildNumber(const QString& number);
[[nodiscard]] QString appBuildNumber();

} // namespace brixo
