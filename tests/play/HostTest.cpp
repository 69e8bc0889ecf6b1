/*
 * Tests the host layer through a running game whose own scripts do nothing. Host publishes a
 * bundle with a script, Game/Spy, that records the callbacks it gets; tests create nodes or run
 * Lua code, step the application, and compare the recorded list. TakeCalls empties the list, so
 * each check sees only what came since the last one. Other tests look at the components directly,
 * or put a local HTTP server in the place of a remote service.
 */
#include "engine/assets/Bundle.h"
#include "engine/device/Device.h"
#include "engine/net/Web.h"
#include "engine/physics/Collider.h"
#include "engine/render/Screen.h"
#include "engine/scene/Template.h"
#include "framework/services/EventBus.h"
#include "host/assets/ExtendSoundComponent.h"
#include "host/assets/SoundManager.h"
#include "host/assets/WebglAssetManager.h"
#include "host/base/GameEntry.h"
#include "play/Game.h"
#include "support/HttpServer.h"

namespace {

using namespace engine;
using namespace host;
using namespace support;
using testing::HasSubstr;
using testing::StartsWith;

/// A bare game with the module "Game/Spy", whose tables note every call in the list `calls`.
class Host : public Game {
protected:
    // The metatable makes up a function for whatever name is looked up, so a callback is recorded
    // without being declared. OnUpdate and the Stay callbacks are answered with nil, as they would
    // fill the list in every frame. The who field is read with rawget because a plain lookup would
    // return one of those made-up functions when it is missing.
    Host() {
        environment.settings.Set("debug", true);
        Release release;
        release.PutScript("Game/Spy", R"(
            calls = {}
            Spy = {}
            function Spy:New()
                return setmetatable({}, {__index = function(self, name)
                    if name == "OnUpdate" or name:find("Stay") then return nil end
                    return function(_, value)
                        local shown = tostring(value):gsub(" of .*/", " of ")
                        calls[#calls + 1] = (rawget(self, "who") or "") .. name .. '(' .. shown .. ')'
                    end
                end
    })
            end)");
        release.Bundle("Package/Test").files["Ball.json"] = R"({"name": "Ball", "components": {"LuaEntityLogic":
            {"m_strLuaPathFileName": "Game/Spy", "stringParams": [{"name": "who", "value": "ball "}]}},
            "children": [{"name": "Shape", "components": {"SphereCollider": {"isTrigger": true}}}]})";
        PlayBare(release);
        // Loading the module creates the global list, which has to exist before the first
        // TakeCalls.
        Lua("require('Game/Spy')");
    }

    static Ref<Node> Create(const std::string& json) {
        // The template comes from memory, so a test needs no bundle for a single node.
        MemorySource files;
        files.Put("t.json", json);
        return std::static_pointer_cast<Template>(files.Find("t.json"))->Create();
    }

    std::string TakeCalls() { return Lua("local all = table.concat(calls, ', ') calls = {} return all"); }
};

// The first message is sent before LuaCGameManager exists, so it ends as a logged error and not as
// a post. Two routines then fail with the same text: both errors are logged, but the handler gets
// one report. The warning does not reach it at all.
TEST_F(Host, AScriptErrorTravelsToTheHandlerAndOnToTheWebHook) {
    HttpServer chat;
    chat.On("/hook", HttpReply{});
    Lua(fmt::format(R"(
        local main = CGameMain.instance
        main:Initialize("from@example", "PASSWORD", "to@example", "", false)
        main:InitWebHook("{}", "build 7 ")
        main:SendWebHook("nobody knows the player yet", "")
        LuaCGameManager = {{GetExtraInfo = function() return 42 end}}
        main:SetErrorGetHandler(function(report) calls[#calls + 1] = report:match("[^\n]*\n[^\n]*") main:SendWebHook(report, "") end)
        for _ = 1, 2 do Routine.Start(function() error("oops", 0) end) end
        Engine.LogWarning("only a warning"))",
                    chat.Url("/hook")));
    // Nothing may arrive yet, since the report is held back for about a second.
    driver::Run(0.9s);
    EXPECT_EQ(TakeCalls(), "");

    std::vector<HttpRequest> posts;
    ASSERT_TRUE(RunUntil([&] { return !(posts = chat.TakeRequests()).empty(); }));
    EXPECT_EQ(TakeCalls(), "device: \nException: oops");
    EXPECT_EQ(posts[0].headers["content-type"], "application/json;charset=utf-8");
    EXPECT_THAT(posts[0].headerNames, testing::Contains("content-type"));
    // These are raw strings, so the \n in the next check is the escaped form inside the JSON body
    // and not a line break.
    EXPECT_THAT(posts[0].body, StartsWith(R"({"msg_type":"text","content":{"text":"触发时间:)"));
    EXPECT_THAT(posts[0].body, testing::AllOf(HasSubstr(R"(\n玩家信息:\nbuild 7 42\n报错信息:device: )"),
                                              HasSubstr("stack traceback")));
    EXPECT_EQ(TakeErrors().size(), 2u);
    const std::vector<std::string> log = TakeLog();
    EXPECT_THAT(log, testing::Contains(StartsWith("Error sending webhook message: ")));
    // The password went into Initialize, and no line of the log may repeat it.
    EXPECT_THAT(log, testing::Each(testing::Not(HasSubstr("PASSWORD"))));
}

// count is added twice but called once per frame, so a listener is held only once. The broken one
// fails in each of the three frames without stopping the others or losing its own place.
TEST_F(Host, TheFrameListsReachTheirListenersEachFrame) {
    Lua(R"(
        ticks = {update = 0, late = 0, fixed = 0, broken = 0}
        function count(delta) ticks.update = ticks.update + 1 ticks.delta = delta end
        Frame.Update.Add(count)
        Frame.Update.Add(count)
        Frame.Update.Add(function() ticks.broken = ticks.broken + 1 error("broken listener") end)
        Frame.LateUpdate.Add(function() ticks.late = ticks.late + 1 end)
        Frame.FixedUpdate.Add(function(delta) ticks.fixed = ticks.fixed + delta end))");
    Step(3);
    EXPECT_EQ(Lua("return ticks.update, ticks.late, ticks.broken"), "3 3 3");
    EXPECT_NEAR(std::stod(Lua("return ticks.delta")), FrameTime, 1e-6);
    // Fixed steps have a size of their own, so their sum follows the frame time only roughly.
    EXPECT_NEAR(std::stod(Lua("return ticks.fixed")), 3 * FrameTime, 0.03);
    EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("broken listener")));

    Lua("Frame.Update.Remove(count)");
    Step();
    EXPECT_EQ(Lua("return ticks.update"), "3");
    // One frame, one error: the check before has already taken the earlier ones.
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(Host, AnEntitysLifeAndOverlapsReachItsTable) {
    Lua("GameEntry.Entity:Show(1, 'Ball.json', 'Default', 'data')");
    // The entity loads over several frames, so the test waits for all four calls before it
    // compares their order.
    ASSERT_TRUE(RunUntil([&] { return Lua("return #calls") == "4"; }));
    EXPECT_THAT(TakeCalls(), testing::MatchesRegex(R"(ball Awake\(Ball\), ball OnInit\(LuaEntityLogic of Ball\), )"
                                                   R"(ball OnShow\(data\), ball Start\(nil\))"));

    // Both spheres lie at the origin and overlap. Only the table of Other is told, although the
    // trigger is on Ball's side, and it receives the logic of the parent and not the child that
    // holds the collider. No call begins with "ball", so Ball's own table hears nothing.
    Create(R"({"name": "Other", "components": {"SphereCollider": {},
        "LuaEntityLogic": {"m_strLuaPathFileName": "Game/Spy"}}})");
    driver::Step(4);
    EXPECT_EQ(TakeCalls(), "Awake(Other), Start(nil), OnTriggerEnter(LuaEntityLogic of Ball)");
    Lua("GameEntry.Entity:Hide(1, 'why')");
    driver::Step(2);
    EXPECT_EQ(TakeCalls(), "ball OnHide(why), ball OnRecycle(LuaEntityLogic of Ball)");
}

// Two boxes lie on top of each other, and each is named after its m_IsTrigger flag. Two tables
// start but one contact is noted, and moving the box away gives one exit.
TEST_F(Host, ContactsReachATableOnlyWhenAskedFor) {
    for (const char* asked : {"true", "false"})
        Create(fmt::format(R"({{"name": "{0}", "components": {{"BoxCollider2D": {{}},
            "CLuaTableEntityBehaviour": {{"m_strLuaPathFileName": "Game/Spy", "m_IsTrigger": {0}}}}}}})",
                           asked));
    driver::Step(4);
    EXPECT_THAT(TakeCalls(), testing::EndsWith("Start(nil), Start(nil), OnCollisionEnter2D(Boxed<engine::Collision>)"));
    The<Scene>().Find("false")->SetPosition({5, 0, 0});
    driver::Step(2);
    // The call is made directly on both, which shows that the component itself filters and not the
    // physics.
    Lua("for _, name in ipairs({'true', 'false'}) do "
        "Node.FindInScene(name):Get(CLuaTableEntityBehaviour):OnTriggerExit(1) end");
    EXPECT_THAT(TakeCalls(), testing::MatchesRegex(R"(OnCollisionExit2D\([^)]*\), OnTriggerExit\(1\))"));

    // This lighter component passes on the start of its life just the same.
    Create(R"({"name": "Light", "components": {"CLuaUpdateTableBehaviour": {"m_strLuaPathFileName": "Game/Spy"}}})");
    driver::Step();
    EXPECT_EQ(TakeCalls(), "Awake(Light), Start(nil)");
}

TEST_F(Host, AnEventTriggersCallbacksReplaceNineOfItsEntries) {
    Create(R"({"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "Pad", "size": 200, "components": {"Image": {}, "LuaEventTrigger": {}}}]})");
    Lua(R"(
        local trigger = Node.FindInScene("Pad"):Get(LuaEventTrigger)
        local function Noting(name) return function() if calls[#calls] ~= name then calls[#calls + 1] = name end end end
        trigger:AddEntry(UiEvent.PointerEnter).callback:AddListener(Noting("enter entry"))
        trigger:AddEntry(UiEvent.PointerDown).callback:AddListener(Noting("down entry"))
        trigger.OnLuaDrag, trigger.OnLuaEndDrag = Noting("drag"), function(event) calls[#calls + 1] = event.position.x end)");
    driver::Drag("Pad", {300, 600});
    EXPECT_EQ(TakeCalls(), "enter entry, drag, 300");
}

// The notch of 80 and the offset of 20 put the bar at y = -100. Each announcement while the offset
// is set moves it by a further (1, -20), so the second position is (2, -120).
TEST_F(Host, ElementsMoveBelowTheNotchWhileTheyLive) {
    Lua(R"(CGameMain.instance:SafeAreaDataCallBack('{"top":80}') CGameMain.instance.offsetPosY = 20)");
    const Ref<Node> bar = Create(R"({"name": "Bar", "size": 10, "components": {"ScreenAdapt": {"offsetPosX": 1}}})");
    EXPECT_EQ(bar->AnchoredPosition(), Vec2(1, -100));
    const auto announce = [&] { Lua("GameEntry.Event:FireNow(nil, LuaEventArgs.New(-6))"); };
    announce();
    EXPECT_EQ(bar->AnchoredPosition(), Vec2(2, -120));
    Lua("CGameMain.instance.offsetPosY = 0");
    announce();
    // With an offset of 0 the announcement changes nothing, not even x.
    EXPECT_EQ(bar->AnchoredPosition(), Vec2(2, -120));
    DestroyNow(bar);
    // The bar took its listener with it, so later announcements cannot reach a destroyed node.
    EXPECT_EQ(GameEntry::Event()->Count(-6), 0);
}

TEST_F(Host, OnAnIphoneElementsMoveBelowTheEnginesSafeArea) {
    // On this platform the inset comes from the screen and not from the callback: 44 + 20 = 64.
    The<PlatformFlags>() = {.android = false, .ios = true};
    The<Screen>().SetSafeArea(Rect{0, 44, 540, 1100});
    Lua("CGameMain.instance.offsetPosY = 20");
    const Ref<Node> bar = Create(R"({"name": "Bar", "size": 10, "components": {"ScreenAdapt": {"offsetPosX": 1}}})");
    EXPECT_EQ(bar->AnchoredPosition(), Vec2(1, -64));
}

TEST_F(Host, BackgroundsCoverAnyScreenAndBoundariesTheirParent) {
    const Ref<Node> square =
        Create(R"({"name": "Bg", "components": {"Image": {"sprite": "art/ui/circle"}, "BgAdapt": {}},
        "children": [{"name": "Wall", "components": {"BoxCollider2D": {}, "BoundaryCollider": {"widthMatching": true}}}]})");
    EXPECT_EQ(square->Size(), Vec2(1082, 1082));
    // The collider takes its width from the parent in the following frame, so one step is needed
    // first.
    driver::Step();
    EXPECT_EQ(square->GetInChildren<BoxCollider2D>()->size, Vec2(1082, 1));
    The<Screen>().Resize(400, 1000);
    // No step lies between the resize and this check, so the image must follow the screen at once.
    // It stays square.
    EXPECT_EQ(square->Size(), Vec2(2702, 2702));
}

TEST_F(Host, TheSpectrumComesFromWhatPlays) {
    // The -1 marks the buffer as untouched: with nothing playing, the call returns false and
    // writes nothing.
    std::vector<float> samples(64, -1);
    EXPECT_FALSE(ExtendSoundComponent::GetSpectrumData(nullptr, samples, 0));
    EXPECT_EQ(samples[0], -1);
    // The sound loops so that it is still playing while the test waits for a measurable level.
    Lua("GameEntry.Sound:Play('Sound/Tap', 'Effect', {loop = true})");
    EXPECT_TRUE(RunUntil([&] {
        return ExtendSoundComponent::GetSpectrumData(nullptr, samples, 0) && std::ranges::max(samples) > 0.01f;
    }));
}

TEST_F(Host, TheStandAlonePlayerFadesAndGoesOnWhereItStopped) {
    const auto clip = The<Assets>().Load<AudioClip>("Sound/Tap");
    const Ref<AudioSource> music = Node::Create("Player")->Add<SoundManager>()->Owner().Get<AudioSource>();
    SoundManager::SetBgmVolume(0.5f);
    // The third argument is a fade of 1 second that comes before the clip. After 0.9 seconds the
    // volume is nearly 0 and nothing plays; after 1.05 the clip plays at the full 0.5.
    SoundManager::PlayMusic(clip, true, 1, 0);
    driver::Run(0.9s);
    EXPECT_TRUE(music->volume < 0.1f && !music->IsPlaying());
    driver::Run(0.15s);
    EXPECT_TRUE(music->volume == 0.5f && music->IsPlaying());

    // Taken before the stop, to be compared with where the same clip goes on.
    const float reached = music->PlayTime();
    SoundManager::StopMusic();
    SoundManager::PlayMusic(clip, false, 0, 0);
    EXPECT_GT(reached, 0);
    EXPECT_NEAR(music->PlayTime(), reached, 1e-3);
    // The volume is a factor on the music volume, 3 * 0.5 = 1.5. A callback that runs sees the
    // value from before the change.
    SoundManager::SetAudioVolume(3, 0, [&] { EXPECT_EQ(music->volume, 0.5f); });
    EXPECT_EQ(music->volume, 1.5f);
}

// The relation file spreads the scripts over the bundles one and two, and two is not served at
// first. The art depends on base, which is missing until the end. Each part is then added in turn
// to show what was waiting for it.
TEST_F(Host, TheWebAssetManagerStartsOnlyWithEveryScriptBundle) {
    HttpServer site;
    const auto serve = [&](const std::string& name, const std::string& path, const std::string& bytes) {
        site.On("/" + name, HttpReply{.body = Bundle::Write(name, {{path, bytes}})});
    };
    serve("StreamingAssets.txt", "AssetBundleManifest.json",
          R"({"type": "BundleManifest", "bundles": [{"name": "one", "dependencies": ["art"]},
                                                     {"name": "art", "dependencies": ["base"]}]})");
    site.On("/AssetRelateData.txt", HttpReply{.body = "lua/a.txt|one\nlua/b.txt|two\nart.txt|art"});
    serve("one", "lua/a.txt", "A");
    serve("art", "art.txt", "art");
    // The manager reads from the content folder, which now points to the local server.
    The<Environment>().contentFolder = site.Url();

    int starts = 0;
    const auto start = [&] {
        Node::Create("Web")->Add<WebglAssetManager>();
        WebglAssetManager::SetGameModule([&] { ++starts; });
        // Waiting for the network to fall quiet matters as much as the script itself: only then is
        // it certain that no start is still to come.
        EXPECT_TRUE(RunUntil([] { return WebglAssetManager::GetLuaBundle("lua/a.txt") && !IsWebBusy(); }));
    };
    start();
    EXPECT_EQ(starts, 0) << "two bundles have arrived, but not the second of the scripts";
    serve("two", "lua/b.txt", "B");
    start();
    EXPECT_EQ(starts, 1);

    driver::Step();
    // Served only now, so it can arrive only through a request made from here on.
    serve("base", "base.txt", "");
    std::string served;
    for (const char* path : {"lua/b.txt", "art.txt"})
        WebglAssetManager::GetAsset(path, nullptr,
                                    [&](auto asset) { served += static_cast<TextAsset&>(*asset).bytes; });
    EXPECT_EQ(served, "B") << "the art has arrived, but not what it depends on";
    // The script was handed over at once, and the art follows when its dependency is there, which
    // gives "B" and then "art".
    EXPECT_TRUE(RunUntil([&] { return served == "Bart"; }));
    EXPECT_THAT([] { WebglAssetManager::GetAsset("other", nullptr, nullptr); }, FailsWith("No bundle holds other"));
}

}  // namespace
