#pragma once

#include <string>

namespace engine {

/// Which certificates a secure connection accepts, shared by web requests and sockets. They are always verified:
/// against the system's authorities, or against those of this PEM file.
struct WebTrust {
    std::string certificateFile;
};

}  // namespace engine
