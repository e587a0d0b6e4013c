#pragma once

namespace brixo::breakpoints {

// Window and panel widths at which layouts switch.
inline constexpr double compact = 600;
inline constexpr double medium = 800;
inline constexpr double expanded = 1024;

} // namespace brixo::breakpoints
