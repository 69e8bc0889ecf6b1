#pragma once

#include "engine/core/Engine.h"
#include "engine/device/Device.h"

namespace host {

/// The platform flags and constants of the build.
struct AppConst {
    static bool IsEngineEditor() { return Flags().editor; }
    static bool IsOSXEditor() { return Flags().macEditor; }
    static bool IsAndroid() { return Flags().android; }
    static bool IsWebgl() { return Flags().web; }
    static bool IsIphone() { return Flags().ios; }

    /// Rewarded ads are played through the service SDK.
    static constexpr bool VqSdkPlayAd = true;
    static constexpr bool LuaByteMode = false;
    static constexpr const char* ExtName = ".dat";

private:
    static const engine::PlatformFlags& Flags() { return engine::The<engine::PlatformFlags>(); }
};

}  // namespace host
