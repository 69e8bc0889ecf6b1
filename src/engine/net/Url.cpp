#include "engine/net/Url.h"

#include <cctype>
#include <filesystem>
#include <memory>

#include <fmt/core.h>

#include "engine/core/Strings.h"
#include "engine/net/Curl.h"

namespace engine {
namespace {

constexpr std::string_view FileScheme = "file://";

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
    const std::unique_ptr<char, void (*)(void*)> owned(host, TheCurl().free);
    return ToLower(host);
}

bool IsLoopback(const std::string& url) {
    const std::string host = HostOf(url);
    const bool numeric = host.find_first_not_of("0123456789.") == std::string::npos;
    // libcurl itself answers every name under "localhost" with this machine.
    return host == "localhost" || host.ends_with(".localhost") || host == "[::1]" ||
           (numeric && host.starts_with("127."));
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
    if (!url.starts_with(FileScheme))
        return std::nullopt;
    url.remove_prefix(FileScheme.size());
    return Unescape(url.substr(0, url.find('?')));
}

}  // namespace engine
