#pragma once

#include "core/session/update_status.h"
#include "core/update/update_manifest.h"

#include <QString>
#include <optional>

namespace brixo {

// What a state change names; an omitted field keeps its value, except `error`, which every change replaces.
struct UpdateStateChange {
    std::optional<UpdateStatus> status;
    std::optional<UpdateManifest> manifest;
    std::optional<double> progress;
    std::optional<QString> downloadedPath;
    std::optional<QString> error;
};

// The application-wide update state, an immutable value.
struct UpdateState {
    UpdateStatus status = UpdateStatus::idle;
    std::optional<UpdateManifest> manifest;
    double progress = 0.0;
    std::optional<QString> downloadedPath;
    std::optional<QString> error;

    [[nodiscard]] UpdateState copyWith(UpdateStateChange change) const;

    friend bool operator==(const UpdateState&, const UpdateState&) = default;
};

} // namespace brixo
