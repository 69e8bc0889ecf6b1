#include <algorithm>
#include <filesystem>

#include <fnmatch.h>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"
#include "engine/device/Android.h"
#include "engine/device/Device.h"
#include "engine/device/NetworkInterfaces.h"
#include "host/util/LogUtils.h"
#include "host/util/MiscUtils.h"

namespace host {

using namespace engine;
namespace fs = std::filesystem;

MiscUtils::MaybeText MiscUtils::GetMD5HashFromFile(const std::string& fileName) {
    try {
        return FileExists(fileName) ? Md5OfFile(fileName) : MaybeText();
    } catch (const std::exception& error) {
        LogUtils::LogError(error.what(), true);
        return std::nullopt;
    }
}

void MiscUtils::CopyDirectory(const std::string& source, const std::string& target, bool isDeleteExist, bool isReplace,
                              const std::string& searchPattern) {
    if (!fs::is_directory(source) || target.empty())
        throw Error("\"{}\" cannot be copied to \"{}\"", source, target);
    if (isReplace && fs::exists(target)) {
        if (*fs::relative(source, target).begin() != "..")
            throw Error("Replacing {} would delete its source", target);
        RemoveTree(target, GuardingFolder(target, The<Environment>().dataFolder));
    }

    const std::string inside = GuardingFolder(target, The<Environment>().dataFolder);
    // Listed first, because the target may lie inside the source.
    const std::vector<fs::directory_entry> entries{fs::recursive_directory_iterator(source), {}};
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename();
        if (!entry.is_regular_file() ||
            fnmatch(searchPattern == "*.*" ? "*" : searchPattern.c_str(), name.c_str(), 0) != 0 ||
            name.ends_with(".meta") || name.ends_with(".DS_Store"))
            continue;
        const std::string relative = ReplaceAll(entry.path().lexically_relative(source).string(), "\\", "/");
        if (!StaysInsideFolder(relative))
            throw Error("{} would be copied out of {}", relative, target);
        const fs::path destination = fs::path(target) / relative;
        if (isDeleteExist || fs::symlink_status(destination).type() == fs::file_type::not_found)
            ReplaceFile(destination, ReadFile(entry.path()), inside);
    }
}

bool MiscUtils::CreateTextFile(const std::string& path, std::string_view contents) {
    return CreateBytesFile(path, contents);
}

bool MiscUtils::CreateBytesFile(const std::string& path, std::string_view bytes) {
    try {
        ReplaceFile(path, bytes, The<Environment>().dataFolder);
        return true;
    } catch (const std::exception& error) {
        LogUtils::LogError(fmt::format("创建文件失败：{}", error.what()), false);
        return false;
    }
}

std::string MiscUtils::GetDeviceMacAddress() {
    for (const NetworkInterface& each : ListNetworkInterfaces())
        if (!each.hardwareAddress.empty() || each.name == "en0")
            return each.hardwareAddress;
    return {};
}

MiscUtils::MaybeText MiscUtils::GetIP(int addressType) {
    std::string last;
    for (const NetworkInterface& each : ListNetworkInterfaces()) {
        const std::vector<std::string>& addresses = addressType == 1 ? each.ipv4 : each.ipv6;
        if ((addressType == 1 || addressType == 2) && !addresses.empty())
            last = addresses.back();
    }
    return addressType == 2 && last.empty() ? MaybeText() : last;  // with IPv6 there is at least the loopback's
}

bool MiscUtils::IsNetworkConnecting() {
    return std::ranges::any_of(ListNetworkInterfaces(), &NetworkInterface::connected);
}

std::string MiscUtils::GetDeviceIMEI_IDFA() {
    try {
        if (!The<PlatformFlags>().android)
            return {};
        const auto telephony = AndroidObject::Activity()->Fetch("getSystemService", {"phone"});
        const std::string first = telephony->Call("getImei", {0}).ToText();
        const std::string second = telephony->Call("getImei", {1}).ToText();
        return second.empty() ? first : first + "," + second;
    } catch (const std::exception&) {
        return {};
    }
}

std::string MiscUtils::GetAndroidId() {
    const auto resolver = AndroidObject::Activity()->Fetch("getContentResolver");
    return AndroidObject::Class("android.provider.Settings$Secure")
        ->Call("getString", {resolver, "android_id"})
        .ToText();
}

}  // namespace host
