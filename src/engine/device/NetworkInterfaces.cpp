/*
 * Walks the system's list of interface addresses and gathers it into one record per adapter name.
 * Link-layer entries supply the hardware address, and IPv4 and IPv6 entries the numeric addresses.
 */
#include "engine/device/NetworkInterfaces.h"

#include <algorithm>
#include <array>

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netpacket/packet.h>

#include "engine/core/Log.h"

namespace engine {

std::vector<NetworkInterface> ListNetworkInterfaces() {
    std::vector<NetworkInterface> interfaces;
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return interfaces;
    const ScopeExit release([first] { freeifaddrs(first); });

    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // `getifaddrs` gives one entry for each address, so an adapter with an IPv4 and an IPv6
        // address comes up repeatedly. The reference lasts only until the vector grows, hence the
        // new lookup each turn.
        const auto known = std::ranges::find(interfaces, entry->ifa_name, &NetworkInterface::name);
        NetworkInterface& interface = known != interfaces.end() ? *known : interfaces.emplace_back(entry->ifa_name);
        // `ifa_addr` may be null for an adapter without an address.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        std::array<char, NI_MAXHOST> text{};
        if (family == AF_PACKET && !loopback) {
            const auto& link = *reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            for (std::size_t i = 0; i < std::min<std::size_t>(link.sll_halen, sizeof(link.sll_addr)); ++i)
                interface.hardwareAddress += fmt::format("{:02X}", link.sll_addr[i]);
        } else if ((family == AF_INET || family == AF_INET6) &&
                   getnameinfo(entry->ifa_addr, sizeof(sockaddr_in6), text.data(), text.size(), nullptr, 0,
                               NI_NUMERICHOST) == 0) {
            (family == AF_INET ? interface.ipv4 : interface.ipv6).emplace_back(text.data());
            // One running address is enough; later entries cannot clear it.
            interface.connected |= !loopback && (entry->ifa_flags & IFF_RUNNING) != 0;
        }
    }
    return interfaces;
}

}  // namespace engine
