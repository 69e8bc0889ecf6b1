#include "engine/net/Url.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

#include <arpa/inet.h>
#include <fmt/core.h>
#include <netinet/in.h>

#include "engine/core/Strings.h"
#include "engine/net/Curl.h"

namespace engine {
namespace {

constexpr std::string_view FileScheme = "file://";

// A percent sign that no two hexadecimal digits follow is copied as it is. Decoding happens once:
// "%2541" gives "%41", not "A".
std::string Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool escaped = text[i] == '%' && i + 2 < text.size();
        const auto byte = escaped ? ParseNumber<unsigned char>(text.substr(i + 1, 2), 16) : std::nullopt;
        plain += byte ? static_cast<char>(*byte) : text[i];
        i += byte ? 2 : 0;
    }
    return plain;
}

}  // namespace

std::string HostOf(const std::string& url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(TheCurl().url(), TheCurl().url_cleanup);
    char* host = nullptr;
    if (TheCurl().url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        TheCurl().url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return {};
    // libcurl allocated this text, so libcurl's own function must release it.
    const std::unique_ptr<char, void (*)(void*)> owned(host, TheCurl().free);
    return ToLower(host);
}

bool IsLoopback(const std::string& url) {
    std::string host = HostOf(url);
    if (host.ends_with('.'))  // a name with its root's dot is the same name
        host.pop_back();
    // libcurl itself answers every name under "localhost" with this machine.
    if (host == "localhost" || host.ends_with(".localhost"))
        return true;
    // Any address of the loopback network reaches this machine, and so does the unspecified one, however it is spelt.
    const auto isLocal = [](in_addr_t address) { return (ntohl(address) >> 24) == 127 || address == INADDR_ANY; };
    if (host.starts_with('[') && host.ends_with(']')) {
        // Leaves the bare address, without brackets or a zone after "%": "[::1]" becomes "::1".
        const std::string inner = host.substr(1, host.find_first_of("%]") - 1);
        in6_addr address{};
        if (inet_pton(AF_INET6, inner.c_str(), &address) != 1)
            return false;
        if (IN6_IS_ADDR_LOOPBACK(&address) || IN6_IS_ADDR_UNSPECIFIED(&address))
            return true;
        in_addr_t mapped = 0;
        std::memcpy(&mapped, address.s6_addr + 12, sizeof mapped);
        return IN6_IS_ADDR_V4MAPPED(&address) && isLocal(mapped);
    }
    in_addr address{};
    // inet_aton also reads short and hexadecimal forms: "127.1" and "0x7f.1" both become
    // 127.0.0.1.
    return host.find_first_not_of("0123456789abcdefx.") == std::string::npos && inet_aton(host.c_str(), &address) &&
           isLocal(address.s_addr);
}

bool IsTamperProof(const std::string& url) {
    return PathOfAddress(url) || ToLower(url).starts_with("https://") || IsLoopback(url);
}

bool KeepsTrust(const std::string& origin, const std::string& address) {
    const auto isSecure = [](const std::string& url) { return ToLower(url).starts_with("https://"); };
    if (isSecure(origin) && !isSecure(address))
        return false;
    if (PathOfAddress(address))
        return PathOfAddress(origin).has_value();
    if (IsLoopback(address))
        return IsLoopback(origin);
    return isSecure(address) || (ToLower(address).starts_with("http://") && !IsTamperProof(origin));
}

std::string EscapeUrl(std::string_view text, std::string_view kept) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // isalnum depends on the locale and must not get a negative value, hence the cast and the
        // limit. Each byte is encoded by itself, so a UTF-8 "é" becomes "%C3%A9".
        if ((byte < 0x80 && std::isalnum(byte)) || Contains("-._~", {&c, 1}) || Contains(kept, {&c, 1}))
            escaped += c;
        else
            escaped += fmt::format("%{:02X}", byte);
    }
    return escaped;
}

std::string FileAddress(const std::string& path) {
    return std::string(FileScheme) + EscapeUrl(std::filesystem::absolute(path).string(), "/");
}

std::optional<std::string> PathOfAddress(std::string_view url) {
    if (url.starts_with('/'))
        return std::string(url);
    if (!ToLower(std::string(url.substr(0, FileScheme.size()))).starts_with(FileScheme))
        return std::nullopt;
    url.remove_prefix(FileScheme.size());
    // A file address names a file of this machine: its host is empty or "localhost".
    const std::size_t slash = url.find('/');
    if (slash == std::string_view::npos || (slash > 0 && ToLower(std::string(url.substr(0, slash))) != "localhost"))
        return std::nullopt;
    url.remove_prefix(slash);
    return Unescape(url.substr(0, url.find('?')));
}

}  // namespace engine
