#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Web addresses, read exactly as a request would read them.
namespace engine {

/// In lower case, without the port; empty for a malformed address.
std::string HostOf(const std::string& url);
bool IsLoopback(const std::string& url);
/// Whether nobody on the way can change what the address delivers: HTTPS, this machine, or a file.
bool IsTamperProof(const std::string& url);
/// Whether `address`, which `origin` gave or redirected to, is reached as safely as `origin` is: from HTTPS only over
/// HTTPS, a folder only from a folder, and this machine only from this machine.
bool KeepsTrust(const std::string& origin, const std::string& address);

/// Percent-encodes all but letters, digits, "-._~" and the characters of `kept`.
std::string EscapeUrl(std::string_view text, std::string_view kept = {});
/// The "file://" address of a path.
std::string FileAddress(const std::string& path);
/// The path that a "file://" address names, without its query; an absolute path as it is; otherwise nothing.
std::optional<std::string> PathOfAddress(std::string_view url);

}  // namespace engine
