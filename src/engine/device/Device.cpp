#include "engine/device/Device.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/device/Android.h"

namespace engine {
namespace {

bool HasScheme(std::string_view url) {
    const std::string_view scheme = url.substr(0, url.find(':'));
    const auto fits = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
    return !scheme.empty() && scheme.size() < url.size() && std::isalpha(static_cast<unsigned char>(scheme.front())) &&
           std::ranges::all_of(scheme, fits);
}

}  // namespace

void Device::Vibrate() {
    The<AndroidSide>().Vibrate();
}

void Device::RequestPermission(const std::string& permission) {
    The<AndroidSide>().RequestPermission(permission);
}

void Device::OpenUrl(const std::string& url) {
    if (HasScheme(url) && url.find('\0') == std::string::npos)
        The<AndroidSide>().OpenUrl(url);
    else
        LogWarning("\"{}\" is no address that can be opened", url);
}

}  // namespace engine
