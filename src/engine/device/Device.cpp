/*
 * Passes vibration, permission and link requests on to `AndroidSide`, after checking that a link
 * is a web address.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/device/Android.h"

namespace engine {
namespace {

/// Any other scheme could start a program or open a file of the player's.
bool IsWebAddress(std::string_view url) {
    const std::string_view scheme = url.substr(0, url.find(':') + 1);
    const auto is = [scheme](std::string_view wanted) {
        return std::ranges::equal(scheme, wanted, {}, [](unsigned char c) { return std::tolower(c); });
    };
    return (is("https:") || is("http:")) && url.find('\0') == std::string_view::npos;
}

}  // namespace

void Device::Vibrate() {
    The<AndroidSide>().Vibrate();
}

void Device::RequestPermission(const std::string& permission) {
    The<AndroidSide>().RequestPermission(permission);
}

void Device::OpenUrl(const std::string& url) {
    if (IsWebAddress(url))
        The<AndroidSide>().OpenUrl(url);
    else
        LogWarning("\"{}\" is no web address, and only those are opened", url);
}

}  // namespace engine
