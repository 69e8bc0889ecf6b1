#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "host/base/MonoSingleton.h"

namespace host {

/// The build and its distribution channel.
enum class UnpackMode { Debug, Release, Ios, Tap, WeChat, WeChatFLQ, ZiJieFLQ, Google, KuaiShouFLQ };
constexpr std::string_view EnumNames(UnpackMode) {
    return "Debug Release Ios Tap WeChat WeChatFLQ ZiJieFLQ Google KuaiShouFLQ";
}

/// The resource line on the content server: development, trial or release.
enum class GameVer { LuaTest, LuaBeta, LuaGame };
constexpr std::string_view EnumNames(GameVer) {
    return "LuaTest LuaBeta LuaGame";
}

/// The values that differ between builds and channels. The run's settings of the same names are laid over the scene's.
class ProjectSetting final : public MonoSingleton<ProjectSetting> {
public:
    static void Describe(engine::TypeBuilder<ProjectSetting>& type);

    /// Throws, naming the setting, when one does not fit.
    void ApplySettings();
    /// Whether this is a WeChat or ByteDance mini-program.
    bool IsMiniProgram() const;

    void OnWake() override;

    bool debug = false;
    UnpackMode unpackMode = UnpackMode::Debug;
    GameVer gameVer = GameVer::LuaTest;
    /// A new number wipes the stored data once.
    int packageVersion = 1;
    int gameVersion = 1;
    std::string iosVersion = "1.0";
    std::string iosBuild = "1";
    std::string androidBugly;
    std::string iosBugly;
    std::string talkingDataAppID;
    /// The content server's host.
    std::string gameDomain;
    std::string gameResFolder = "Quillaban";
    /// These two are derived when the component wakes.
    std::string gameResHotURL;
    std::string fontURL;
};

/// Where the version record is fetched from: the content server's resource line, over HTTPS unless the server is this
/// machine, or the packed folder when the build names no server. The record is unsigned, so whatever address it gives
/// has to keep the trust of this one.
std::string VersionRecordOrigin();

/// The name under which an editor shows an enum value.
struct AliasNameAttribute {
    std::string AliasName;
};

/// Marks a field whose values an editor shows under their alias names.
struct UseAliasNameAttribute {};

struct GameResVerData {
    GameResVerData(int version, std::string module) : Version(version), GameModule(std::move(module)) {}

    int Version = 1;
    std::string GameModule;
};

}  // namespace host
