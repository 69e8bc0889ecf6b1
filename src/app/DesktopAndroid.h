#pragma once

#include "engine/device/Android.h"

namespace app {

/// The Android side as a desktop can play it. It answers the queries about the safe area, the installed packages and
/// the graphics, grants nothing and installs nothing. Any other call fails.
class DesktopAndroid final : public engine::AndroidSide {
public:
    engine::Value Call(const engine::AndroidObject& target, std::string_view method,
                       const engine::ValueList& arguments) override;
    /// Through the desktop's opener, never through a shell.
    void OpenUrl(const std::string& url) override;
};

}  // namespace app
