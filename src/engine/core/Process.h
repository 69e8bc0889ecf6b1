#pragma once

#include <string>
#include <vector>

namespace engine {

struct ProcessResult {
    int exitCode = 0;  ///< 128 and the signal's number when it was killed
    std::string output;
};

/// Runs a program found on the PATH, never through a shell, and waits for its end. Throws when it cannot be started.
ProcessResult RunProcess(const std::vector<std::string>& command, bool captureErrors = false);

}  // namespace engine
