#include "host/base/ProjectSetting.h"

#include "engine/core/Engine.h"
#include "engine/core/Strings.h"
#include "engine/net/Url.h"

namespace host {

using namespace engine;

void ProjectSetting::Describe(TypeBuilder<ProjectSetting>& type) {
    type.Base<Component>()
        .Field("debug", &ProjectSetting::debug)
        .Field("unpackMode", &ProjectSetting::unpackMode)
        .Field("gameVer", &ProjectSetting::gameVer)
        .Field("packageVersion", &ProjectSetting::packageVersion)
        .Field("gameVersion", &ProjectSetting::gameVersion)
        .Field("iosVersion", &ProjectSetting::iosVersion)
        .Field("iosBuild", &ProjectSetting::iosBuild)
        .Field("androidBugly", &ProjectSetting::androidBugly)
        .Field("iosBugly", &ProjectSetting::iosBugly)
        .Field("talkingDataAppID", &ProjectSetting::talkingDataAppID)
        .Field("gameDomain", &ProjectSetting::gameDomain)
        .Field("gameResFolder", &ProjectSetting::gameResFolder);
}

void ProjectSetting::ApplySettings() {
    FieldReader reader;
    for (const auto& field : TypeOf<ProjectSetting>().fields) {
        try {
            if (const Value* value = The<Environment>().settings.Find(field->name))
                field->Read(this, *value, reader);
        } catch (const Error& error) {
            throw Error("The setting {}: {}", field->name, error.what());
        }
    }
}

bool ProjectSetting::IsMiniProgram() const {
    return unpackMode == UnpackMode::WeChat || unpackMode == UnpackMode::WeChatFLQ ||
           unpackMode == UnpackMode::ZiJieFLQ;
}

void ProjectSetting::OnWake() {
    if (The<Scene>().FindFirst<ProjectSetting>() == this)  // or every restart would leave one more behind
        Owner().KeepAcrossScenes();
    ApplySettings();
    gameResHotURL = fmt::format("{}/{}/{}", gameDomain, NameOf(gameVer), gameResFolder);
    fontURL = gameResHotURL + "/Font/ximaiti.ttf";
}

std::string VersionRecordOrigin() {
    const ProjectSetting& settings = ProjectSetting::instance();
    if (settings.gameDomain.empty())
        return FileAddress(The<Environment>().contentFolder);
    const std::string& address = settings.gameResHotURL;
    if (Contains(address, "://"))
        return address;
    return (IsLoopback("http://" + address) ? "http://" : "https://") + address;
}

}  // namespace host
