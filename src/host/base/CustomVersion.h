#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace host {

/// The version record that the scripts hand to the version check. Native code reads the resource address, the
/// resource version, the four fields of the version list and the preload groups; the rest is the scripts' own.
struct CustomVersion final : engine::Shared {
    int VersionListLength = 0;
    int ForceUpdate = 0;
    int InternalResourceVersion = 0;
    std::optional<std::string> ApplicationVersion;
    int VersionListHashCode = 0;
    int VersionListZipHashCode = 0;
    int VersionListZipLength = 0;
    std::optional<std::string> ResourceUrl;
    int IsConnectAccessServer = 1;
    std::optional<std::string> ServerUrl;
    std::optional<std::string> ServerList = "wx1|46875:wx2|46875:wx3|46875:wx4|46875";
    std::optional<std::string> ServerFixed;
    int TapNewPakVersion = 1;
    int TapToPakVersion = 1;
    std::optional<std::string> TapDownPkgUrl = "";
    int IosNewPakVersion = 1;
    int IosToPakVersion = 1;
    std::optional<std::string> IosDownPkgUrl = "";
    int SubmitGameVer = 1;
    std::optional<std::string> IosSubmitServer = "";
    int SyncReadCacheEnabled = 1;
    float MinUnloadUnusedAssetsInterval = 60;
    float MaxUnloadUnusedAssetsInterval = 300;
    float AssetAutoReleaseInterval = 60;
    int AssetCapacity = 64;
    float AssetExpireTime = 60;
    float ResourceAutoReleaseInterval = 60;
    int ResourceCapacity = 30;
    float ResourceExpireTime = 60;
    int LoadResourceAgentHelperCount = 5;
    /// Updated one after another before the game starts, when the rest is updated while playing.
    std::optional<std::vector<std::string>> PreloadResourceGroups;
};

}  // namespace host
