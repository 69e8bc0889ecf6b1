#pragma once

#include <optional>
#include <string>

namespace host {

/// Work that the scripts hand to a thread of its own.
struct CThread {
    /// Writes a saved game in the background, when all three are given. Nothing is reported back.
    static void StartThread(std::optional<std::string> saveDir, std::optional<std::string> path,
                            std::optional<std::string> data);
};

}  // namespace host
