#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

/// A handle to an object or a class on the Android side. A call that fails there is an exception here.
class AndroidObject final : public Shared {
public:
    using Handle = std::shared_ptr<AndroidObject>;
    static constexpr std::string_view ActivityClass = "android.app.Activity";

    explicit AndroidObject(std::string_view name, ValueMap values = {}) : className(name), fields(std::move(values)) {}

    /// The application's current activity.
    static Handle Activity() { return std::make_shared<AndroidObject>(ActivityClass); }
    /// For calling static methods.
    static Handle Class(std::string_view name) { return std::make_shared<AndroidObject>(name); }
    static Handle New(std::string_view className, const ValueList& arguments = {});

    Value Call(std::string_view method, const ValueList& arguments = {}) const;
    /// For a method that answers an object or nothing.
    Handle CallForObject(std::string_view method, const ValueList& arguments = {}) const;
    /// The same, where no object is a failure.
    Handle Fetch(std::string_view method, const ValueList& arguments = {}) const;
    const Value& Field(std::string_view name) const;

    const std::string className;
    const ValueMap fields;
};

/// The seam to the activity that hosts the game, put in place with `Engine::Provide`. This one is a device with no
/// activity: every call fails, and every service does nothing.
class AndroidSide {
public:
    /// The method by which `AndroidObject::New` reaches `Call`.
    static constexpr std::string_view Constructor = "<init>";

    virtual ~AndroidSide() = default;

    virtual Value Call(const AndroidObject& target, std::string_view method, const ValueList& arguments);
    virtual void Vibrate() {}
    virtual void RequestPermission(const std::string& /*permission*/) {}
    virtual void OpenUrl(const std::string& /*url*/) {}

    /// How the Android side answers, from any thread: the active scene object of that name gets the message at the
    /// start of the next frame. A message that nobody takes is a warning.
    static void SendMessage(std::string objectName, std::string message, std::string text);
};

}  // namespace engine
