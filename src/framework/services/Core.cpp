/*
 * Passes the framework's log messages to a helper whose type is named in the settings, and keeps
 * the settings that decide the start scene and where resources are read. The free functions and
 * `ReadsFromProject` look the service up on each call and accept finding none: messages are then
 * dropped, and the answer is false.
 */
#include "framework/services/Core.h"

#include "engine/device/Device.h"
#include "engine/scene/Scene.h"

namespace framework {

using namespace engine;

void WriteLog(Severity level, const std::string& message) {
    if (const Ref<Core> core = FindService<Core>(); core && core->_logHelper)
        core->_logHelper->Log(level, message);
}

void TraceLoading(std::string_view step, std::string_view subject, std::string_view details) {
    WriteLog(Severity::Warning, fmt::format(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>{}{}.{}", step, subject, details));
}

// "Assets/Package/Icons" gives "/Icons": the first mark counts and the slash stays. The result
// points into the caller's text, so it must not outlive it.
std::string_view ShortAddress(std::string_view address) {
    constexpr std::string_view Mark = "Package";
    const std::size_t place = address.find(Mark);
    return place == std::string_view::npos ? address : address.substr(place + Mark.size());
}

void Core::Describe(TypeBuilder<Core>& type) {
    type.Base<Service>()
        .Field("editorResourceMode", &Core::editorResourceMode)
        .Field("startScene", &Core::startScene)
        .Field("logHelper", &Core::_logHelperType);
}

bool Core::ReadsFromProject() {
    const Ref<Core> core = FindService<Core>();
    return The<PlatformFlags>().editor && core && core->editorResourceMode;
}

void Core::Restart() {
    The<Scene>().Load(startScene);
}

void Core::OnWake() {
    Service::OnWake();
    if (!_logHelperType.empty())
        _logHelper = MakeNamed<LogHelper>(_logHelperType);
}

}  // namespace framework
