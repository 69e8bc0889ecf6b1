#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/device/Android.h"

namespace support {

/// An Android side that notes what it is asked and answers as the test says.
class ScriptedAndroid final : public engine::AndroidSide {
public:
    static ScriptedAndroid& Install() {
        return static_cast<ScriptedAndroid&>(
            engine::Engine::Current().Provide<engine::AndroidSide>(std::make_shared<ScriptedAndroid>()));
    }

    /// Each as its name and its arguments in JSON: `StartPay["wechat",3]`.
    std::vector<std::string> TakeCalls() { return std::exchange(_calls, {}); }

    engine::Value Call(const engine::AndroidObject&, std::string_view method,
                       const engine::ValueList& arguments) override {
        Note(method, arguments);
        const auto answer = answers.find(method);
        return answer == answers.end() ? nullptr : answer->second(arguments);
    }
    void Vibrate() override { Note("Vibrate", {}); }
    void RequestPermission(const std::string& permission) override { Note("RequestPermission", {permission}); }
    void OpenUrl(const std::string& url) override { Note("OpenUrl", {url}); }

    /// By method. Any other answers nothing.
    std::map<std::string, std::function<engine::Value(const engine::ValueList&)>, std::less<>> answers;

private:
    void Note(std::string_view method, const engine::ValueList& arguments) {
        _calls.push_back(std::string(method) + engine::ToJson(arguments));
    }

    std::vector<std::string> _calls;
};

}  // namespace support
