#pragma once

#include <string>
#include <vector>

namespace engine {

/// One network adapter of this machine and its addresses.
struct NetworkInterface {
    std::string name;
    std::string hardwareAddress;  ///< upper-case hexadecimal digits; empty for the loopback
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6;
    bool connected = false;  ///< it has an address and leads out of this machine
};

std::vector<NetworkInterface> ListNetworkInterfaces();

}  // namespace engine
