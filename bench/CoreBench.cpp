/*
 * Times the engine's basic costs: updating components, resuming routines, copying a template and
 * calling C++ from Lua. Idle is the object they share; its count is what routines and scripts
 * change. The frame benchmarks fill a scene and leave the stepping to bench::MeasureFrames, while
 * the others time their own loops. Every benchmark constructs its Engine before it creates nodes.
 */
#include <chrono>

#include "Bench.h"
#include "binding/Class.h"
#include "binding/Module.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "support/ChildProcess.h"

namespace {

using namespace engine;

class Idle : public Component {
public:
    // These names are the keys by which a template's JSON sets the fields; CopyTemplateOf15 sets
    // "peer".
    static void Describe(TypeBuilder<Idle>& type) {
        type.Base<Component>().Field("count", &Idle::count).Field("peer", &Idle::peer).Field("tint", &Idle::tint);
    }
    // Scripts here pass 0, so count can't overflow however many calls are timed.
    int Add(int amount) { return count += amount; }

    int count = 0;
    Ref<Node> peer;
    Color tint;
};

// Differs from Idle by one cheap override, so the gap between the two timings is the cost of
// reaching OnUpdate.
class Busy : public Idle {
    void OnUpdate() override { ++count; }
};

// Counts after a resumption, not at the start: the first run stops at co_await with count still 0.
// The pointer must outlive the routine, which is why WaitingRoutines starts it on the component
// that owns the count.
Routine CountFrames(int* count) {
    for (;; ++*count)
        co_await NextFrame();
}

template <class T>
void Components(benchmark::State& state) {
    // Not named again, yet it has to live to the end, since MeasureFrames steps the current
    // engine.
    const Engine world;
    for (int i = 0; i < state.range(); ++i)
        Node::Create("n")->Add<T>();
    bench::MeasureFrames(state);
    state.SetLabel(std::same_as<T, Idle> ? "target: nothing a component" : "target: 500 us for 10,000");
}
BENCHMARK(Components<Idle>)->Arg(10'000);
BENCHMARK(Components<Busy>)->Arg(1'000)->Arg(10'000);

void WaitingRoutines(benchmark::State& state) {
    const Engine world;
    for (int i = 0; i < state.range(); ++i) {
        const Ref<Idle> idle = Node::Create("n")->Add<Idle>();
        idle->StartRoutine(CountFrames(&idle->count));
    }
    bench::MeasureFrames(state);
    state.SetLabel("target: 500 us for 10,000");
}
BENCHMARK(WaitingRoutines)->Arg(1'000)->Arg(10'000);

void CopyTemplateOf15(benchmark::State& state) {
    Engine world;
    // Has to come before the template is used, as the JSON refers to the type by name.
    The<TypeRegistry>().Add<Idle>();
    // Left one brace short, so that the root can go on with its children. The loop closes 14
    // children, and the final "]}" closes the list and the root: 15 nodes.
    const std::string node = R"({"name": "n", "size": 10, "components": {"Idle": {"peer": "/"}})";
    std::string json = node + R"(, "children": [)";
    for (int i = 0; i < 14; ++i)
        json += (i > 0 ? "," : "") + node + "}";
    MemorySource files;
    files.Put("t.json", json + "]}");
    const auto original = std::static_pointer_cast<Template>(files.Find("t.json"));
    for (auto _ : state) {
        // Destroying every copy at once keeps the scene from growing from one iteration to the
        // next.
        DestroyNow(original->Create());
        world.Step(0);
    }
    state.SetLabel("target: 30 us (here with its destruction)");
}
BENCHMARK(CopyTemplateOf15);

// The yardstick for the generated binding. It checks the argument, the object's type, its liveness
// and the range before it makes the same call.
int HandWrittenAdd(lua_State* L) {
    // Comparing the type itself refuses strings such as "5", which lua_isnumber would accept.
    if (lua_gettop(L) != 2 || lua_type(L, 2) != LUA_TNUMBER)
        return luaL_error(L, "Add: bad arguments");
    const auto* self = static_cast<Ref<Idle>*>(lua_touserdata(L, 1));
    // The order matters: lua_getmetatable pushes the table that lua_rawequal then finds at the
    // top, and the Ref is looked into only after its metatable has matched the closure's upvalue.
    if (!self || !lua_getmetatable(L, 1) || !lua_rawequal(L, -1, lua_upvalueindex(1)) || !*self)
        return luaL_error(L, "Add: bad object");
    const double amount = lua_tonumber(L, 2);
    // Negated so that NaN is refused as well. Below 2^31 the cast to int is defined: 2147483647.5
    // passes and becomes 2147483647.
    if (!(std::abs(amount) < 0x1p31))
        return luaL_error(L, "Add: out of range");
    lua_pushnumber(L, (*self)->Add(static_cast<int>(amount)));
    return 1;
}

void ThousandScriptCalls(benchmark::State& state, const char* object) {
    const Engine world;
    const auto lua = binding::LuaState::Create();
    const Ref<Idle> idle = Node::Create("n")->Add<Idle>();
    binding::Class<Idle>(*lua, "Idle").Method<&Idle::Add>("Add");
    lua_State* L = lua->Raw();
    binding::Push(L, idle);
    lua_setglobal(L, "bound");

    new (lua_newuserdata(L, sizeof(idle))) Ref<Idle>(idle);
    // One table serves three ends: it is the object's metatable, its own __index, so that o:Add is
    // found in it, and the upvalue that HandWrittenAdd compares with.
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, HandWrittenAdd, 1);
    lua_setfield(L, -2, "Add");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "handWritten");

    // The outer chunk keeps the object in a local, so the loop doesn't pay for a global lookup at
    // every call. A time reported here is for 1,000 calls.
    const binding::LuaFunction loop(
        lua->DoString(fmt::format("local o = {} return function() for i = 1, 1000 do o:Add(0) end end", object))[0]);
    for (auto _ : state)
        loop.Call();
    state.SetLabel("target: bound at most 1.3 times hand-written");
}
BENCHMARK_CAPTURE(ThousandScriptCalls, bound, "bound");
BENCHMARK_CAPTURE(ThousandScriptCalls, handWritten, "handWritten");

/// `node.active` from a script, beside the best of five runs of the same loop over a trivial getter in LÖVE, when it
/// is installed.
void PropertyRead(benchmark::State& state) {
    constexpr int Calls = 1'000'000;
    const Engine world;
    const auto lua = binding::LuaState::Create();
    binding::BindEngine(*lua);
    lua_State* L = lua->Raw();
    binding::Push(L, Node::Create("n"));
    lua_setglobal(L, "node");
    // The assertion after the loop makes sure that the getter really gave a true value.
    const binding::LuaFunction loop(lua->DoString(fmt::format(
        "return function() local active for _ = 1, {} do active = node.active end assert(active) end", Calls))[0]);
    double best = INFINITY;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        loop.Call();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Seconds for a million reads become nanoseconds for one: 0.05 s gives 50.
    state.counters["ns"] = best / Calls * 1e9;
    // Any exception on the way, such as a line without a number, costs just the comparison; "ns"
    // is already reported.
    try {
        support::ChildProcess love({"love", support::SourceFile("bench/yardsticks/getter"), std::to_string(Calls)});
        std::string line;
        // Passes over whatever else the program prints: "ns 42.5" ends the loop and yields 42.5.
        while (!line.starts_with("ns "))
            line = love.ReadLine();
        const double yardstick = std::stod(line.substr(3));
        state.counters["love_ns"] = yardstick;
        state.counters["ratio"] = best / Calls * 1e9 / yardstick;
    } catch (const std::exception& error) {
        state.SetLabel(fmt::format("no yardstick: {}", error.what()));
        return;
    }
    state.SetLabel("target: ratio 1, LÖVE's getter");
}
BENCHMARK(PropertyRead)->Iterations(5);

}  // namespace
