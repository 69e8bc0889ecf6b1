#include <filesystem>

#include "binding/Class.h"
#include "engine/core/Random.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"
#include "play/Game.h"
#include "support/ScriptedAndroid.h"

namespace {

using namespace binding;
using namespace engine;

/// No text here is a path that leads out of the current folder, or an address that could be looked up.
constexpr std::string_view Awkward = R"(
    local pool = {n = 0}
    local function Add(...)
        for i = 1, select("#", ...) do pool.n = pool.n + 1 pool[pool.n] = select(i, ...) end
    end
    local cycle = {} cycle.self, cycle[1] = cycle, cycle
    Add(nil, true, false, 0, 1, 2, -1, 0.5, 1e9, 2^31 - 1, -2^31, 2^53, 1e308, -1/0, 0/0, 0x7fffffffffffffffLL)
    Add("", "a b", "Default ", "\255 \0%s{}<b>", ("long "):rep(20000), io.stdout)
    Add({}, {1, 2, 3}, {"a b", ""}, {key = "a b"}, cycle, function() end, function() error("refused") end)
    for _, n in ipairs({0, 3, -1e30, 0/0}) do
        local numbers = {x = n, y = n, z = n, w = n, r = n, g = n, b = n, width = n, height = n}
        Add(numbers, {numbers, numbers, {x = 1, y = 9}}, {origin = numbers, direction = numbers})
    end
    local gone = Node.New("gone")
    Add(gone, gone:Add(Image), Image, Node.New("node"), Asset.Load("art/ui/star"), Asset.Load("templates/ui/Button"))
    Add(UIUtils.SizeTextureBilinear(Asset.Load("art/ui/star").texture, {x = 2, y = 2}), ByteBuffer.New("some bytes"))
    Add(Tween.After(Node.New("owner"), 1, nil), Routine.Start(Routine.Yield), Node.New("button"):Add(Button).onClick)
    Engine.Destroy(gone)
    return pool, Add)";

/// Calls every member that the scripts can reach with awkward arguments. Each gives a result or a script error.
class ScriptSurface : public support::Game, public testing::WithParamInterface<int> {
public:
    static constexpr int Shares = 8;

protected:
    static constexpr int CallsPerOverload = 24;

    void Begin() {
        Play();
        support::ScriptedAndroid::Install();
        The<Logger>().printing = false;
        lua = host::GameEntry::Lua()->GetLuaState();
        const ValueList made = lua->DoString(Awkward);
        pool = LuaTable(made[0]);
        add = LuaFunction(made[1]);
        support::driver::Step();

        for (const Ref<Component> component : The<Scene>().FindAll<Component>(Search::All))
            if (component->Owner().Root().Name() != "Loading" && !component->Owner().HasRect())
                add.Call({component});
        for (const ClassRegistry::Class& each : lua->Classes().All())
            if (const LuaFunction make(lua->Global(each.name + ".New")); make)
                Guarded(nullptr, [&] { add.Call(make.Call()); });
    }

    /// A component of the class on a canvas, so that what is done to it gets drawn.
    void AddSpecimen(const ClassRegistry::Class& bound) {
        if (bound.type && bound.type->isComponent && bound.type->create)
            add.Call({Node::CreateRect("specimen", The<Scene>().Find("Home"))->Add(*bound.type)});
    }

    void PushAwkward(lua_State* L) {
        const int index = random.Range(1, static_cast<int>(pool.Get("n").AsInteger()) + 1);
        Push(L, pool);
        lua_rawgeti(L, -1, index);
        lua_remove(L, -2);
    }

    /// Most calls get arguments of the right types, so that they reach the native code.
    void Call(const ClassRegistry::Class& bound, MemberKind kind, const std::string& name,
              ClassRegistry::Overload overload) {
        const ScriptCall scope(lua, 0);
        lua_State* L = lua_newthread(scope.L);
        const bool fitting = random.Range(0, 5) > 0;
        const int count = random.Range(0, 4);
        while (lua_gettop(L) < 12 && (lua_gettop(L) < (fitting ? 0 : count) || (fitting && overload.misfit(L) < 0)))
            PushAwkward(L);
        for (int extra = 0; fitting && extra < count; ++extra) {
            PushAwkward(L);
            lua_pop(L, overload.misfit(L) < 0 ? 1 : 0);
        }
        for (int tries = 0, misfit = 0; fitting && tries < 2000 && (misfit = overload.misfit(L)) > 0; ++tries) {
            PushAwkward(L);
            lua_replace(L, misfit);
        }

        lua_rawgeti(L, LUA_REGISTRYINDEX, bound.members[static_cast<int>(kind)]);
        lua_getfield(L, -1, name.c_str());
        lua_remove(L, -2);
        lua_insert(L, 1);
        const bool failed = lua_pcall(L, lua_gettop(L) - 1, 0, 0) != 0;
        EXPECT_FALSE(failed && lua_isstring(L, -1) && lua_tostring(L, -1) == std::string_view("C++ exception"));
        succeeded += failed ? 0 : 1;
    }

    std::shared_ptr<LuaState> lua;
    LuaTable pool;
    LuaFunction add;
    Random random{static_cast<std::uint64_t>(GetParam() + testing::UnitTest::GetInstance()->random_seed() *
                                                              GTEST_FLAG_GET(shuffle))};
    int succeeded = 0;
};

TEST_P(ScriptSurface, NoArgumentCrashesTheHost) {
    const auto previousFolder = std::filesystem::current_path();
    const ScopeExit back([&] { std::filesystem::current_path(previousFolder); });
    std::filesystem::current_path(scratch.Path());

    // A new run for each class, because one may close the scripts' state or destroy the framework.
    for (std::size_t index = GetParam();; index += Shares) {
        Begin();
        if (index >= lua->Classes().All().size())
            break;
        const ClassRegistry::Class& bound = lua->Classes().All()[index];
        for (const auto& [member, overloads] : bound.overloads) {
            RecordProperty("calling", bound.name + "." + member.second);
            AddSpecimen(bound);
            for (const ClassRegistry::Overload& overload : overloads)
                for (int i = 0; i < CallsPerOverload; ++i)
                    Call(bound, member.first, member.second, overload);
            support::driver::Step(2);
        }
        lua.reset();
    }
    lua.reset();
    Quit();
    EXPECT_GT(succeeded, 200);
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(All, ScriptSurface, testing::Range(0, ScriptSurface::Shares));

}  // namespace
