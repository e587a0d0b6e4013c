#pragma once

#include <fstream>
#include <string>

namespace brixo::bench {

// Peak resident memory since the last reset, in MiB (Linux).
inline double peakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// Starts a new peak from the memory resident now.
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace brixo::bench
