#pragma once

#include <functional>
#include <string>

#include "engine/device/Android.h"
#include "host/base/ProjectSetting.h"

/// What the platform bridges and the service manager have in common.
namespace services {

/// A parameter that is a text.
using Text = const std::string&;
/// A parameter that nothing looks at, so that the scripts may pass anything.
using Unused = const engine::Value&;

/// An outcome on its way to the scripts.
struct CommonResultData {
    static void Fields(auto& self, auto visit) {
        visit("platform", self.platform);
        visit("flag", self.flag);
        visit("data", self.data);
        visit("message", self.message);
    }
    std::string ToJson() const;

    std::string platform;
    std::string flag;
    std::string data;
    std::string message;
};

using CommonResultListenerCallBack = std::function<void(Text)>;

/// Calls a callback that is set, on a copy, because it may replace itself.
template <class... Parameters, class... Arguments>
void Notify(std::function<void(Parameters...)> callback, const Arguments&... arguments) {
    if (callback)
        callback(arguments...);
}

/// Keeps the scripts' success and failure callbacks, and hands answers on to them.
class ResultRelay {
public:
    void SetCommonResultListenerCallBack(CommonResultListenerCallBack success, CommonResultListenerCallBack fail);
    void CommonSuccessListenerCallBack(Text message);
    void CommonFailListenerCallBack(Text message);

    /// The scripts may read and replace them.
    CommonResultListenerCallBack mCommonSuccessListenerCallBack;
    CommonResultListenerCallBack mCommonFailListenerCallBack;

protected:
    /// Sets the callbacks, in one build mode on the service manager too, whose replies then reach the same functions.
    void ShareCallBacksIn(host::UnpackMode mode, CommonResultListenerCallBack success,
                          CommonResultListenerCallBack fail);
};

/// An object of the Android side. Calls are dropped until there is one.
struct AndroidLink {
    void Call(std::string_view method, const engine::ValueList& arguments = {}) const {
        if (const engine::AndroidObject::Handle held = object)
            held->Call(method, arguments);
    }

    /// Takes the single instance of a bridge class, or nothing when it has none.
    void TakeInstanceOf(std::string_view className) {
        object = engine::AndroidObject::Class(className)->CallForObject("getInstance");
    }

    engine::AndroidObject::Handle object;
};

inline host::UnpackMode BuildMode() {
    return host::ProjectSetting::instance().unpackMode;
}

}  // namespace services
