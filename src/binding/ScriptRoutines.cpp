/*
 * Runs Lua coroutines as native routines. The Lua half wraps a script body in a coroutine and
 * hands over a step function, which resumes it and returns what it waits for as a word and a
 * detail. Drive calls the step, awaits the matching native wait and repeats until the coroutine is
 * done or has failed.
 */
#include "binding/ScriptRoutines.h"

#include "binding/Class.h"

namespace binding {
namespace {

using namespace engine;

// A script routine is a Lua coroutine that yields what it waits for to a native routine.
constexpr std::string_view Library = R"lua(
local host, start = ...
local create, resume, status, yield = coroutine.create, coroutine.resume, coroutine.status, coroutine.yield

function Routine.StartOn(owner, body, ...)
    if type(body) ~= "function" then
        local native = body
        body = function() Routine.Yield(native) end
    end
    local arguments = {n = select("#", ...), ...}
    local thread = create(function() body(unpack(arguments, 1, arguments.n)) end)
    return start(owner, function()
        local ok, wait, detail = resume(thread)
        if not ok then return "failed", debug.traceback(thread, tostring(wait)) end
        if status(thread) == "dead" then return "done" end
        return wait, detail
    end)
end

function Routine.Start(body, ...) return Routine.StartOn(host, body, ...) end
function Routine.Yield(other) yield("yield", other) end
local function seconds(name, value)
    if type(value) ~= "number" then error(("Routine.%s: expected a number, got %s"):format(name, type(value)), 3) end
    return value
end
function Routine.WaitSeconds(time) yield("seconds", seconds("WaitSeconds", time)) end
function Routine.WaitRealSeconds(time) yield("real seconds", seconds("WaitRealSeconds", time)) end
function Routine.WaitFixedStep() yield("fixed step") end
function Routine.WaitEndOfFrame() yield("end of frame") end
)lua";

// Empties the optional as it moves the routine out, so waiting for the same one twice throws.
Routine TakeRoutine(PendingRoutine& pending) {
    if (!pending.routine)
        throw Error("This routine has already been started");
    return *std::exchange(pending.routine, std::nullopt);
}

// `step` is taken by value so that it lives in the coroutine's frame across suspensions. It turns
// false when its Lua state closes, which ends the loop.
Routine Drive(LuaFunction step) {
    while (step) {
        ValueList request = step.Call();
        // `done` comes without a detail, so the list is padded to make the second read valid.
        request.resize(2);
        const std::string wait = request[0].ToText();
        const Value detail = request[1];
        if (wait == "done")
            break;
        if (wait == "failed")
            throw Error(detail.ToText());

        // For other words, such as `yield`, the detail alone decides, and without a routine in it
        // the wait is one frame.
        if (wait == "seconds")
            co_await Seconds(detail.AsNumber());
        else if (wait == "real seconds")
            co_await RealSeconds(detail.AsNumber());
        else if (wait == "fixed step")
            co_await NextFixedStep();
        else if (wait == "end of frame")
            co_await EndOfFrame();
        else if (const auto pending = detail.AsShared<PendingRoutine>())
            co_await TakeRoutine(*pending);
        else if (const RoutineHandle* other = detail.Unbox<RoutineHandle>())
            co_await *other;
        else
            co_await NextFrame();
    }
}

}  // namespace

void OpenRoutines(LuaState& lua, Component& host) {
    Class<RoutineHandle>(lua, "Routine")
        .Function("Stop", [](std::optional<RoutineHandle> routine) { routine.value_or(RoutineHandle()).Stop(); })
        .Property<&RoutineHandle::IsRunning>("running");

    const std::function start = [](Component& owner, LuaFunction step) {
        return owner.StartRoutine(Drive(std::move(step)));
    };
    // Wrapping the library in a function lets `host` and `start` arrive as its `...`. The Routine
    // class has to be bound first, because the library adds functions to it.
    const LuaFunction open(lua.DoString(fmt::format("return function(...) {} end", Library), "routines").at(0));
    detail::ScriptCallback<void, Ref<Component>, decltype(start)>{open.Reference()}(host, start);
}

}  // namespace binding
