#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Task.h"
#include "services/sdk/Results.h"

namespace services::Corvane {

/// Small calls of the SDK that belong to no service: the clock, hashing, and two questions to the backend.
struct Utils {
    /// Unix time in milliseconds.
    static std::int64_t now();
    static std::string GetMD5Hash(std::string_view input);

    /// The reply as it came; empty after any failure.
    static engine::Task<std::string> GetServerUUID();
    static engine::Task<GetShareContentResult> GetShareContent();
};

}  // namespace services::Corvane
