#pragma once

#include <span>

namespace brixo {

class SchemaEditor;

// One numbered step: it brings a file of version `fromVersion` to `fromVersion + 1`.
struct UpgradeStep {
    int fromVersion;
    void (*apply)(SchemaEditor& editor);
};

// Steps 24 to 48 in ascending order; there is no step 32 (a file of version 32 goes on with step 33).
[[nodiscard]] std::span<const UpgradeStep> upgradeSteps();

} // namespace brixo
