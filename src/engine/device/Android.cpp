/*
 * Carries calls from the game to the Android side and messages back. Calls on an object go through
 * the `AndroidSide` in place, and `SendMessage` brings answers to the main thread.
 */
#include "engine/device/Android.h"

#include "engine/core/Threads.h"
#include "engine/scene/Scene.h"

namespace engine {

AndroidObject::Handle AndroidObject::New(std::string_view className, const ValueList& arguments) {
    // A constructor is called like a method of the class, under a reserved name.
    return Class(className)->Fetch(AndroidSide::Constructor, arguments);
}

Value AndroidObject::Call(std::string_view method, const ValueList& arguments) const {
    return The<AndroidSide>().Call(*this, method, arguments);
}

AndroidObject::Handle AndroidObject::CallForObject(std::string_view method, const ValueList& arguments) const {
    // An answer of another kind, such as a number, becomes null too, so `Fetch` throws for it.
    return Call(method, arguments).AsShared<AndroidObject>();
}

AndroidObject::Handle AndroidObject::Fetch(std::string_view method, const ValueList& arguments) const {
    if (Handle object = CallForObject(method, arguments))
        return object;
    throw Error("{}.{} answered no object", className, method);
}

// Looks only in the values given when the handle was made; the Android side is not asked.
const Value& AndroidObject::Field(std::string_view name) const {
    if (const Value* value = fields.Find(name))
        return *value;
    throw Error("{} has no field {}", className, name);
}

Value AndroidSide::Call(const AndroidObject& target, std::string_view method, const ValueList&) {
    throw Error("{} has no method {}", target.className, method);
}

void AndroidSide::SendMessage(std::string objectName, std::string message, std::string text) {
    // The strings move into the work because it runs after this call has returned. The receiver is
    // looked up only then, on the main thread.
    PostToMainThread([objectName = std::move(objectName), message = std::move(message), text = std::move(text)] {
        const Ref<Node> receiver = The<Scene>().Find(objectName);
        if (!receiver || !receiver->SendMessage(message, text))
            LogWarning("No object \"{}\" takes the message {}", objectName, message);
    });
}

}  // namespace engine
