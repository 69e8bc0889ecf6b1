/*
 * Calls the members that scripts can reach with random awkward arguments, and asks only that each
 * call ends in a result or a script error. A Lua chunk builds a pool of values, to which native
 * components, records and constructed objects are added. Calls then draw their arguments from it,
 * steered by the overload's own check of what fits. The parameterised test shares the classes out
 * among its instances and fills a new pool for each member, because a call may spoil the objects
 * or the game itself. The last test treats the protobuf functions in the same way, with messages
 * and byte strings of its own.
 */
#include <cstdlib>
#include <filesystem>

#include "binding/Class.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Files.h"
#include "engine/core/Process.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/PointerEvent.h"
#include "framework/resources/Resources.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"
#include "play/Game.h"
#include "services/sdk/AdManager.h"
#include "support/ScriptedAndroid.h"

namespace {

using namespace binding;
using namespace engine;

/// No text here is a path that leads out of the scratch folder, or an address that could be looked up.
constexpr std::string_view Awkward = R"(
    local pool = {n = 0}
    local function Add(...)
        for i = 1, select("#", ...) do pool.n = pool.n + 1 pool[pool.n] = select(i, ...) end
    end
    local cycle = {} cycle.self, cycle[1] = cycle, cycle
    Add(nil, true, false, 0, 1, 2, -1, 0.5, 1e9, 2^31 - 1, -2^31, 2^53, -2^53, 2^32, 2^63, 1e308, -1/0, 0/0,
        0x7fffffffffffffffLL)
    Add(Engine.persistentFolder, Engine.persistentFolder .. "/a b/c.txt", "", "a b", "Default ", "\255 \0%s{}<b>", ("long "):rep(20000), io.stdout)
    Add({}, {1, 2, 3}, {"a b", ""}, {key = "a b"}, cycle, function() end, function() error("refused") end)
    Add(function() coroutine.yield() end, function(...)
        for i = 1, select("#", ...) do pcall(Engine.Destroy, (select(i, ...))) end
    end)
    for _, n in ipairs({0, 3, -1e30, 0/0}) do
        local numbers = {x = n, y = n, z = n, w = n, r = n, g = n, b = n, width = n, height = n}
        Add(numbers, {numbers, numbers, {x = 1, y = 9}}, {origin = numbers, direction = numbers})
    end
    local gone = Node.New("gone")
    Add(gone, gone:Add(Image), Image, Node.New("node"), Asset.Load("art/ui/star"), Asset.Load("templates/ui/Button"))
    Add(UIUtils.SizeTextureBilinear(Asset.Load("art/ui/star").texture, {x = 2, y = 2}), ByteBuffer.New("some bytes"))
    Add(Tween.After(Node.New("owner"), 1, nil), Routine.Start(Routine.Yield), Node.New("button"):Add(Button).onClick)
    local killed, stopped, doomed = Tween.After(Node.New("owner"), 1, nil), Routine.Start(Routine.Yield), Node.New("doomed")
    killed:Kill()
    Routine.Stop(stopped)
    Add(killed, stopped, Tween.After(doomed, 1, nil), doomed)
    Engine.Destroy(gone)
    Engine.Destroy(doomed)

    -- What else other members hand out, so that the members of its class get something to work on
    local function Take(make, ...)
        local made = {pcall(make, ...)}
        for i = 2, table.maxn(made) do if made[1] and made[i] ~= nil then Add(made[i]) end end
    end
    local scripts = GameEntry.Resource:GetUpdateAssetBundle("Game")
    Add(scripts, scripts:Find("Assets/encodeLua/lua/Game/Main.lua.bytes"))
    Take(function() return GameEntry.Sound:FindGroup("Effect") end)
    Take(function() return Corvane.Information.LaunchOptions, Corvane.LaunchOption.New().referrerInfo end)
    Take(function() return Node.New("trigger"):Add(EventTrigger):AddEntry(UiEvent.PointerClick) end)
    for _, class in ipairs({Canvas, "BoxCollider", Framework.Entity}) do
        Take(function() return Node.New("holder"):Add(class) end)
    end
    Take(function()
        local hits = {}
        EventSystem.RaycastAll({x = Screen.width / 2, y = Screen.height / 2}, hits)
        return hits[1]
    end)
    Take(LuaUtils.Raycast, {origin = {x = 0, y = 0, z = -10}, direction = {x = 0, y = 0, z = 1}})
    Take(CLuaFunction.CreateFileStream, Engine.persistentFolder .. "/stream", 4, 3)
    return pool, Add)";

/// Calls every member that the scripts can reach with awkward arguments. Each gives a result or a script error.
/// SURFACE_CALLS sets how often each overload is called.
class ScriptSurface : public support::Game, public testing::WithParamInterface<int> {
public:
    // The instance with parameter p takes the classes p, p + 8, p + 16 and so on, so that the
    // instances together cover each class once. The range of the instantiation below is built from
    // the same constant.
    static constexpr int Shares = 8;

protected:
    /// Members such as `Clone` may double what they are given, and so the scene on every call.
    static constexpr std::size_t Crowd = 20'000;

    // Starts a new game and takes its script state. The pool and its Add function still belong to
    // the former state after this, so Fill has to run before the next Call.
    void Begin() {
        Play();
        support::ScriptedAndroid::Install();
        The<Logger>().printing = false;
        lua = host::GameEntry::Lua()->GetLuaState();
    }

    /// A new pool for each member, because a member such as `Close` may spoil what it is given.
    void Fill() {
        // The chunk returns the pool and the function that appends to it. The pool counts its
        // entries in n, because nil is among them and Lua's length operator is not reliable for a
        // table with holes.
        const ValueList made = lua->DoString(Awkward);
        pool = LuaTable(made[0]);
        add = LuaFunction(made[1]);
        support::driver::Step();

        // Components of the running scene take part too, except those below the root named Loading
        // and those on nodes with a rect. AddSpecimen supplies components on rect nodes instead.
        for (const Ref<Component> component : The<Scene>().FindAll<Component>(Search::All))
            if (component->Owner().Root().Name() != "Loading" && !component->Owner().HasRect())
                add.Call({component});
        // Records that only callbacks hand to the scripts.
        add.Call({Value::Box(AnimationEvent{.time = 1, .name = "a b", .intParameter = -1})});
        // The collider is null, so that members which take a collision also meet one without its
        // object.
        add.Call({Value::Box(Collision{.collider = nullptr, .point = Vec3(1), .normal = Vec3(0, 1, 0)})});
        add.Call({Value::Box(PointerHit{}), Value::Box(Touch{.finger = 3, .position = Vec2(-1, 1e9f)})});
        add.Call({Value::Box(services::Corvane::Ad::ShowResult{.played = true, .code = -1, .message = "a b"})});
        add.Call({std::make_shared<framework::ResourceEvent>()});
        // Tries each overload of New up to sixteen times and stops after two successes. Call is
        // told to keep the results, so that the members tested later, and the constructors that
        // come later in this loop, can be given these objects.
        for (const ClassRegistry::Class& each : lua->Classes().All())
            if (const auto made = each.overloads.find({MemberKind::Function, "New"}); made != each.overloads.end())
                for (const ClassRegistry::Overload& overload : made->second)
                    for (int tries = 0, kept = 0; tries < 16 && kept < 2; ++tries)
                        kept += Call(each, MemberKind::Function, "New", overload, true) ? 1 : 0;
    }

    /// A component of the class on a canvas, so that what is done to it gets drawn, and a destroyed one.
    void AddSpecimen(const ClassRegistry::Class& bound) {
        // Only component types that can be created are of use here. A class without a native type,
        // or one without a create function, gets no specimen.
        if (!bound.type || !bound.type->isComponent || !bound.type->create)
            return;
        const Ref<Node> gone = Node::CreateRect("gone", The<Scene>().Find("Home"));
        // Both components enter the pool before the second node is destroyed, so the pool goes on
        // holding a reference to a component whose node is gone.
        add.Call({Node::CreateRect("specimen", The<Scene>().Find("Home"))->Add(*bound.type), gone->Add(*bound.type)});
        Destroy(gone);
        support::driver::Step();
    }

    // Leaves one random entry of the pool on top of the stack. Lua counts from 1, which is why the
    // range starts there and is given n + 1 as its end.
    void PushAwkward(lua_State* L) {
        const int index = random.Range(1, static_cast<int>(pool.Get("n").AsInteger()) + 1);
        Push(L, pool);
        // The table lies on top while it is read and is then removed from below the value. The
        // stack so grows by exactly one slot, which the loops in Call count on.
        lua_rawgeti(L, -1, index);
        lua_remove(L, -2);
    }

    /// Most calls get arguments of the right types, so that they reach the native code.
    /// Those that are `kept` add the objects they give to the pool. True when the member has not failed.
    bool Call(const ClassRegistry::Class& bound, MemberKind kind, const std::string& name,
              ClassRegistry::Overload overload, bool kept = false) {
        const ScriptCall scope(lua, 0);
        // The arguments get a stack of their own, where they start at index 1 whatever else the
        // scope holds. The thread stays on the scope's stack during the call, which keeps the
        // garbage collector from taking it.
        lua_State* L = lua_newthread(scope.L);
        // Only a draw of 0 gives a call whose arguments are left unchecked, so most calls are
        // fitting ones.
        const bool fitting = random.Range(0, 5) > 0;
        const int count = random.Range(0, 4);
        // The overload's misfit is negative when the number of arguments is wrong, 0 when all fit,
        // and otherwise the index of one that does not. A fitting call pushes values until the
        // number is right, the others push `count` of them. The limit of 12 ends the loop in case
        // no number would do.
        while (lua_gettop(L) < 12 && (lua_gettop(L) < (fitting ? 0 : count) || (fitting && overload.misfit(L) < 0)))
            PushAwkward(L);
        // Offers optional arguments: each extra is pushed and comes off again if the number is
        // then wrong. An overload that takes exactly two arguments ends with two, however many
        // extras are tried.
        for (int extra = 0; fitting && extra < count; ++extra) {
            PushAwkward(L);
            lua_pop(L, overload.misfit(L) < 0 ? 1 : 0);
        }
        // Swaps the reported argument for another draw until all fit. lua_replace pops the new
        // value into the slot, so the number of arguments stays as it was. The bound matters when
        // the pool has no value of a wanted type: the call is then made with the misfit and does
        // not count as fitted.
        for (int tries = 0, misfit = 0; fitting && tries < 2000 && (misfit = overload.misfit(L)) > 0; ++tries) {
            PushAwkward(L);
            lua_replace(L, misfit);
        }

        // This has to be asked before the function goes onto the stack, since misfit takes the
        // whole stack for arguments.
        fitted += overload.misfit(L) == 0 ? 1 : 0;
        // The registry holds one table of members for each kind. The function is fetched from it,
        // the table is dropped, and the function moves below the arguments to index 1, where
        // lua_pcall expects it. That is also why the number of arguments is the stack's height
        // less one.
        lua_rawgeti(L, LUA_REGISTRYINDEX, bound.members[static_cast<int>(kind)]);
        lua_getfield(L, -1, name.c_str());
        lua_remove(L, -2);
        lua_insert(L, 1);
        const bool failed = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0) != 0;
        // LuaJIT gives this bare text when a C++ exception crosses into Lua without having been
        // turned into a script error. Any other error message is an accepted refusal.
        EXPECT_FALSE(failed && lua_isstring(L, -1) && lua_tostring(L, -1) == std::string_view("C++ exception"));
        succeeded += failed ? 0 : 1;
        // The call has consumed the function and its arguments, so the stack now holds the results
        // alone, from index 1. Only userdata go into the pool.
        for (int result = 1; kept && !failed && result <= lua_gettop(L); ++result)
            if (binding::detail::ToUserdata(L, result))
                add.Call({Get<Value>(L, result)});
        return !failed;
    }

    std::shared_ptr<LuaState> lua;
    LuaTable pool;
    LuaFunction add;
    // Without shuffling the product is 0 and the seed is the parameter, so ordinary runs repeat
    // themselves. With shuffling, GoogleTest's seed is added: instance 3 with seed 100 uses 103,
    // and the same seed brings the same draws back.
    Random random{static_cast<std::uint64_t>(GetParam() + testing::UnitTest::GetInstance()->random_seed() *
                                                              GTEST_FLAG_GET(shuffle))};
    int succeeded = 0;
    /// Of the calls of one overload, those whose arguments all fit.
    int fitted = 0;
};

TEST_P(ScriptSurface, NoArgumentCrashesTheHost) {
    const auto previousFolder = std::filesystem::current_path();
    // Relative file names among the arguments land in the scratch folder. The guard restores the
    // working folder on every way out, an exception included.
    const ScopeExit back([&] { std::filesystem::current_path(previousFolder); });
    std::filesystem::current_path(scratch.Path());

    const char* callsOfEach = std::getenv("SURFACE_CALLS");
    // Text that is not a number counts as 0. No call would then be made, and the check that some
    // arguments have fitted would fail.
    const int calls = callsOfEach ? std::atoi(callsOfEach) : 24;
    // A new run for each class, and another when a member has closed the scripts' state or destroyed the framework.
    for (std::size_t index = GetParam();; index += Shares) {
        Begin();
        // The number of classes is known only once a script state exists, so the end is found
        // after Begin. The Quit below ends the game that was started for this last look.
        if (index >= lua->Classes().All().size())
            break;
        // The members are copied because a restart in the loop below replaces the state, and with
        // it the registry that owns this map. The class is looked up again by its index for the
        // same reason.
        std::vector<std::pair<MemberKind, std::string>> members;
        for (const auto& [member, overloads] : lua->Classes().All()[index].overloads)
            members.push_back(member);
        for (const auto& [kind, name] : members) {
            RecordProperty("calling", lua->Classes().All()[index].name + "." + name);
            // An earlier member may have left the game unusable, which shows as a failed Fill. The
            // second Fill, on a new game, is not guarded, so that a failure there is not passed
            // over.
            if (Object::LivingCount() > Crowd || !Guarded(nullptr, [&] { Fill(); })) {
                Begin();
                Fill();
            }
            const ClassRegistry::Class& bound = lua->Classes().All()[index];
            AddSpecimen(bound);
            for (const ClassRegistry::Overload& overload : bound.overloads.at({kind, name})) {
                fitted = 0;
                for (int i = 0; i < calls && Object::LivingCount() < Crowd; ++i)
                    Call(bound, kind, name, overload);
                // An overload that never gets fitting arguments has only had its refusals tested.
                // A failure here usually means that the pool lacks a value of one of its parameter
                // types.
                EXPECT_GT(fitted, 0) << "No call of " << bound.name << "." << name << " had arguments that fit it";
            }
            // Damage may show only when later frames update or draw what the calls have touched.
            support::driver::Step(2);
        }
        lua.reset();
    }
    lua.reset();
    Quit();
    // Guards against a run in which nearly everything was refused. The constructor calls made by
    // Fill count as well.
    EXPECT_GT(succeeded, 200);
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(All, ScriptSurface, testing::Range(0, ScriptSurface::Shares));

// Tree contains itself in three ways, as a repeated field, as a map value and as a oneof member,
// so that scripts can nest it without end.
constexpr std::string_view AwkwardProto = R"(
    syntax = "proto2";
    package awkward;
    enum Kind { NONE = 0; SOME = 1; }
    message Tree {
        optional int32 i32 = 1; optional int64 i64 = 2; optional uint32 u32 = 3; optional uint64 u64 = 4;
        optional double d = 5; optional float f = 6; optional bool b = 7; optional string s = 8;
        optional bytes raw = 9; optional Kind kind = 10; repeated Tree children = 11; map<string, Tree> named = 12;
        repeated int32 numbers = 13; oneof either { string left = 14; Tree right = 15; }
    })";

/// "pb" is no class, so its functions get the same treatment here.
constexpr std::string_view AwkwardPb = R"(
    local pool, Add, descriptor = ...
    local pb = require("pb")
    local tree = {i32 = -1, i64 = 2^53, u64 = "18446744073709551615", d = 0/0, f = 1e308, s = "a b", raw = "\0",
                  kind = "SOME", children = {{b = true}, {numbers = {1, 2}}}, named = {x = {left = ""}}, right = {}}
    local wide = {}
    wide.children, wide.named = {wide, wide}, {a = wide}
    -- Shared children spell out a tree of 2^40 messages.
    local vast = {}
    for _ = 1, 40 do vast = {children = {vast, vast}} end
    local names = {"awkward.Tree", ".awkward.Tree", "awkward.Kind", "awkward", ""}
    local tables = {tree, wide, vast, {children = {1}}, {named = {[1] = {}}}, {kind = 99}, {kind = "OTHER"}, {i32 = 2^40},
                    {u32 = -1}, {numbers = {1, "2", 0/0}}, {s = 1}, {right = tree, left = "a b"}, {children = wide}}
    pb.load(descriptor)
    local encoded = pb.encode("awkward.Tree", tree)
    local fits, refusal = pcall(pb.encode, "awkward.Tree", vast)
    assert(not fits and refusal:find("too large"), refusal)
    local bytes = {descriptor, descriptor:sub(1, 40), descriptor .. "\0", encoded, encoded:sub(2), encoded:rep(3),
                   "\255\255\255\255\15", ("\90\0"):rep(1000)}
    local function Pick(list) return math.random(4) > 1 and list[math.random(#list)] or pool[math.random(pool.n)] end
    local calls = {
        function() return pb.load(Pick(bytes)) end,
        function() return pb.encode(Pick(names), Pick(tables)) end,
        function() return pb.decode(Pick(names), Pick(bytes)) end,
        function() return pb.encode(Pick(tables), Pick(names), Pick(names)) end,
    }
    math.randomseed(7)
    local succeeded = 0
    for _ = 1, 4000 do
        local ok, message = pcall(calls[math.random(#calls)])
        if not ok and message == "C++ exception" then error("a native failure reached the script bare") end
        succeeded = succeeded + (ok and 1 or 0)
    end
    return succeeded)";

using ScriptPb = support::Game;

TEST_F(ScriptPb, NoArgumentCrashesTheHost) {
    ReplaceFile(scratch / "awkward.proto", std::string(AwkwardProto));
    // With -o, protoc writes a serialized descriptor set, which is what pb.load reads. The tool
    // has to be found by name on the machine that runs the test.
    ASSERT_EQ(RunProcess({"protoc", "-I", scratch.Path(), "-o", scratch / "awkward.pb", "awkward.proto"}).exitCode, 0);
    PlayBare();
    The<Logger>().printing = false;
    const auto lua = host::GameEntry::Lua()->GetLuaState();
    const ValueList made = lua->DoString(Awkward);
    // Only the short wrapper is a format string, so the braces in the chunk are left alone. Being
    // wrapped in a function, the chunk receives the pool, Add and the descriptor as its varargs.
    const LuaFunction play(lua->DoString(fmt::format("return function(...) {} end", AwkwardPb)).at(0));
    // More than a tenth of the 4000 calls has to succeed. An error that the chunk raises itself,
    // such as its failed assert, comes out of this call and ends the test.
    EXPECT_GT(play.Call({made[0], made[1], ReadFile(scratch / "awkward.pb")}).at(0).AsInteger(), 400);
}

}  // namespace
