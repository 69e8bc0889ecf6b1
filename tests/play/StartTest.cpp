/*
 * Follows the start of the game from the first launch to the running scripts: consent, wiping of
 * stored data, restart and quitting, broken or missing bundles, and the ways in which editor and
 * web builds find their scripts. Tests that need the whole start launch the game and wait for a
 * log line or a shown text; those about a single class use a bare game. Settings, release and
 * content files are prepared before the launch that should see them, while platform flags are set
 * right after it, before the first frame is stepped.
 */
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "framework/formats/Encryption.h"
#include "framework/formats/VersionList.h"
#include "framework/resources/Resources.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaManager.h"
#include "host/startup/CGameMain.h"
#include "host/startup/UIInitLoading.h"
#include "host/util/WXPlayerPrefs.h"
#include "play/Game.h"
#include "support/HttpServer.h"
#include "support/ScriptedAndroid.h"

namespace {

using namespace engine;
using namespace host;
using namespace support;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
namespace fs = std::filesystem;

using Start = Game;

// A main script that does nothing but report its start, which proves that scripts were found and
// run.
const std::string Speaks = R"(return {Start = function() print("scripts took over") end})";

TEST_F(Start, ANewPlayerIsAskedOnce) {
    Launch();
    ScriptedAndroid& android = ScriptedAndroid::Install();
    ASSERT_TRUE(Shows("同意 Agree"));
    driver::Screenshot("consent");
    driver::Tap("Link");
    // The list must match exactly, so opening the link is all that has reached the Android side so
    // far: no permission is requested before the player agrees.
    EXPECT_THAT(android.TakeCalls(), ElementsAre(testing::StartsWith("OpenUrl[\"https://")));
    driver::Tap("Agree");
    ASSERT_TRUE(Logs("home screen shown"));
    EXPECT_FALSE(The<Scene>().Find("Loading"));
    EXPECT_THAT(
        android.TakeCalls(),
        testing::IsSupersetOf({R"(RequestPermission["android.permission.READ_EXTERNAL_STORAGE"])",
                               R"(RequestPermission["android.permission.WRITE_EXTERNAL_STORAGE"])",
                               R"(RequestPermission["android.permission.READ_PHONE_STATE"])", "GetSafeAreaData[]"}));
    // The second launch finds the stored consent and goes straight to loading.
    Launch();
    Step();
    EXPECT_THAT(driver::ShownTexts(), testing::Not(Contains("同意 Agree")));
    ASSERT_TRUE(Shows("加载中(4.00%)"));
    ASSERT_TRUE(Shows("(40.00%)"));
    driver::Screenshot("loading");
    ASSERT_TRUE(Logs("home screen shown"));
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(Start, DecliningQuitsAndOnlyOneMeansConsent) {
    Launch();
    // A stored value other than 1 must not pass for consent. Declining leaves the 2 in place and
    // does not write an answer of its own.
    WXPlayerPrefs::SetInt("IsConfirm", 2);
    ASSERT_TRUE(Shows("退出 Quit"));
    driver::Tap("Decline");
    EXPECT_TRUE(Engine::Current().QuitRequested());
    EXPECT_EQ(WXPlayerPrefs::GetInt("IsConfirm"), 2);
}

TEST_F(Start, ANewPackageVersionWipesOnceAndAnOldConsentWithIt) {
    Play();
    ReplaceFile(Persistent("save/slot"), "x");
    ReplaceFile(scratch / "data/beside", "x");
    Lua("GameEntry.Setting:Set('music', {on = true})");
    // Playing again with the same package version keeps both the files and the settings.
    Play();
    EXPECT_TRUE(FileExists(Persistent("save/slot")));
    EXPECT_EQ(Lua("return GameEntry.Setting:Get('music').on"), "true");

    environment.settings.Set("packageVersion", 2);
    Play();
    EXPECT_FALSE(FileExists(Persistent("save/slot")));
    // This file lies in the data folder but outside the persistent one, so the wipe must not touch
    // it.
    EXPECT_TRUE(FileExists(scratch / "data/beside"));
    EXPECT_EQ(Lua("return GameEntry.Setting:Get('music', 'none')"), "none");
    // The consent went with the wipe, so a plain launch has to ask again.
    Launch();
    EXPECT_TRUE(Shows("同意 Agree"));
}

TEST_F(Start, OnlyTheLinkItselfErasesTheData) {
    PlayBare();
    Lua("UIInitLoading.instance:SetVisible(true)");
    ReplaceFile(Persistent("save"), "x");
    Step();
    // A tap 100 to the right of the link must do nothing, since erasing cannot be undone.
    driver::Tap(driver::Spot("Clean").point + Vec2(100, 0));
    EXPECT_TRUE(FileExists(Persistent("save")));
    driver::Tap("Clean");
    EXPECT_TRUE(Engine::Current().QuitRequested());
    // The folder is examined after the game has ended, so anything written while quitting would be
    // noticed too. The preferences file remains, but empty.
    Quit();
    EXPECT_TRUE(fs::is_empty(environment.PersistentFolder()));
    EXPECT_EQ(ReadFile(scratch / "data/preferences.json"), "{}\n");
}

TEST_F(Start, TappingTheCleanLinkInAnyFrameOfTheStartWipesAndQuitsCleanly) {
    environment.settings.Set("debug", true);
    const auto shown = [] { return bool(The<Scene>().Find("Clean")); };
    // Every round starts the game anew and taps one frame later than the round before, so each
    // frame in which the link is shown gets its turn. The loop has no fixed bound: it ends once
    // the link is gone before the tap or vanishes during it.
    for (int frames = 0;; ++frames) {
        LaunchConsented();
        ASSERT_TRUE(RunUntil(shown));
        Step(frames);
        if (!shown())
            break;
        driver::Tap("Clean");
        if (!Engine::Current().QuitRequested() && !shown())  // the home screen came in between
            break;
        EXPECT_TRUE(Engine::Current().QuitRequested()) << frames;
        EXPECT_THAT(TakeErrors(), IsEmpty()) << frames;
        Quit();
        const std::string folder = environment.PersistentFolder();
        // The folder may be missing altogether when the quit came early; either way no file may be
        // left.
        EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder)) << frames;
    }
}

TEST_F(Start, RestartReachesTheGameAgainWithANewState) {
    Play();
    // The global and the replaced Destroy live in the old script state. Destroy must still be
    // called there, and the global must be gone afterwards.
    Lua("leftover = 1; function LuaGame.Destroy() print('destroyed') end; GameEntry.Restart()");
    ASSERT_TRUE(Logs("destroyed"));
    ASSERT_TRUE(Logs("home screen shown"));
    EXPECT_EQ(Lua("return leftover, GameEntry.Procedure.current"), "nil ProcedureEnterGame");
}

TEST_F(Start, QuittingInAnyFrameIsClean) {
    // There is no call to Quit: the next launch, or the end of the test, has to end a game that
    // has run for 0 to 15 frames.
    for (int frames = 0; frames < 16; ++frames) {
        LaunchConsented();
        Step(frames);
    }
}

TEST_F(Start, ASettingThatDoesNotFitIsRefusedByName) {
    for (const char* name : {"unpackMode", "debug", "packageVersion", "resourceMode"}) {
        // Replaces all settings, so the one bad value is the only possible cause, and the error
        // has to contain its name.
        environment.settings = {{name, "Nonsense"}};
        EXPECT_THAT([this] { Launch(); }, FailsWith(name));
    }
}

TEST_F(Start, PauseAndLinksReachTheScriptsOnlyOnceTheyRun) {
    LaunchConsented();
    Step(2);
    Engine::Current().SetPaused(true);
    // No script can take this link yet, so it is kept in `deepLink` for them to read later.
    AndroidSide::SendMessage("GameMain", "onDeepLinkActivated", "game://early");
    ASSERT_TRUE(Logs("home screen shown"));
    Lua(R"(heard = {}
        local function Note(value) heard[#heard + 1] = value end
        LuaCGameManager = {OnApplicationPause = Note, OnApplicationFocus = Note, HandlerDeepLink = Note})");
    Engine::Current().SetPaused(false);
    The<Device>().onDeepLink("game://late");
    Engine::Current().SetFocused(false);
    // The pause that began before the scripts ran is not delivered afterwards. They hear the end
    // of the pause, the late link and the loss of focus, in that order. The late link goes to the
    // handler and leaves the stored early one as it was.
    EXPECT_EQ(Lua("return CGameMain.instance.deepLink, heard"), R"(game://early [false,"game://late",false])");
}

TEST_F(Start, TheControllerServesTheScripts) {
    HttpServer server;
    server.On("/ok", {.body = "fine"});
    PlayBare();
    // With no Android side installed these calls give fixed answers, and opening an absent package
    // must not raise. At the end of the test, with a scripted Android side in place, GetOpenGL
    // answers 0 instead of 30000.
    EXPECT_EQ(Lua(R"(main = CGameMain.instance
        main:OpenPackage("absent")
        return main:GetOpenGL(), main:CanHaveSomeOneApp("quillaban"), main:CanHaveSomeOneApp("x"), main:GetSafeAreaData())"),
              R"(30000 true false {"top":0,"bottom":0,"left":0,"right":0})");

    Lua("main:SetGetDataHandler(function(ok, text) print('got', ok, text) end)");
    // One handler serves all three requests: a good answer, a path the server does not know, and a
    // port where nothing listens.
    for (const auto& [url, answer] : {std::pair{server.Url("/ok"), "true\tfine"},
                                      {server.Url("/no"), "false\tnot found"},
                                      {"http://127.0.0.1:1", "false\tFailed to connect"}}) {
        Lua("main:Get('" + url + "', 5)");
        EXPECT_TRUE(Logs(std::string("got\t") + answer));
    }

    // The width of 20.9 is cut to 20 whole pixels. The extension is matched by exact case: ".png"
    // gives a PNG, while ".PNG" gives a file that starts with the JPEG marker FF D8.
    Lua(R"(for _, name in ipairs{"/a.png", "/b.PNG"} do
        main:ScreenShotByRect({x = 5, y = 5, width = 20.9, height = 10}, Engine.persistentFolder .. name, 80) end)");
    // The screenshots are written in the course of a frame, not by the call itself.
    Step();
    EXPECT_EQ(Texture::Decode(ReadFile(Persistent("a.png")))->Size(), Vec2(20, 10));
    EXPECT_THAT(ReadFile(Persistent("b.PNG")), testing::StartsWith("\xFF\xD8"));

    // Landscape is forced for one frame to turn the screen. After that the device may rotate
    // again, but not to portrait.
    Lua("main:ScreenHorizontal()");
    EXPECT_EQ(The<Screen>().GetOrientation(), Orientation::LandscapeLeft);
    Step();
    EXPECT_EQ(The<Screen>().GetOrientation(), Orientation::AutoRotation);
    EXPECT_FALSE(The<Screen>().autoRotation.portrait);

    ScriptedAndroid::Install();
    EXPECT_EQ(Lua("return main:GetOpenGL()"), "0");
}

TEST_F(Start, ABrokenStartUpBundleIsReportedAndStopsTheStart) {
    environment.settings.Set("debug", true);
    Install(Release());
    const std::string path = environment.contentFolder + "/encodeLua/Tolua.dat";
    // What Tolua.dat holds, the expected error and the expected note on retries. No content means
    // that the file is missing, which is reported with 3 tries; damaged content is reported with
    // 1.
    const std::tuple<std::optional<std::string>, std::string, std::string> cases[] = {
        {std::nullopt, "Tolua.dat", "已重试 3 次"},
        {"short", "Start index or length is invalid.", "已重试 1 次"},
        {std::string(200, 'x'), "Tolua.dat: The data is no bundle", "已重试 1 次"},
    };
    for (const auto& [content, error, tries] : cases) {
        // The cast to void gives both branches of the conditional the same type.
        content ? ReplaceFile(path, *content) : void(fs::remove(path));
        LaunchConsented();
        ASSERT_TRUE(Logs("初始化进度:-1"));
        // More frames must not carry the start any further: the procedure stays at launch and the
        // scripts remain unstarted.
        Step(5);
        EXPECT_THAT(TakeErrors(), testing::AllOf(Contains(HasSubstr(error)), Contains(HasSubstr(tries))));
        EXPECT_EQ(Lua("return GameEntry.Procedure.current, GameEntry.Lua.luaStart"), "ProcedureLaunch false");
    }
}

TEST_F(Start, ModulesComeFromTheBundleThatTheirNameSays) {
    PlayBare(Release().PutScript("Game/message/Both", "return 'game'").PutScript("Game/Bad", "local t\nreturn t.x"));
    // The first part of the name picks the bundle, so "message" further inside a game module's
    // name does not mislead the search. Dots and slashes both separate the parts.
    EXPECT_EQ(Lua("return require('Game.message.Both'), require('message/protobuf') == require('pb')"), "game true");
    EXPECT_THAT([&] { Lua("require('Game/None')"); }, FailsWith("File 'Game/None.lua' not loaded."));
    EXPECT_THAT([&] { Lua("require('emmy_core')"); }, FailsWith("not found"));
    // The failing access stands on the second line of Game/Bad, and the error has to say so.
    EXPECT_THAT([&] { Lua("GameEntry.Lua:LuaRequire('Game/Bad')"); }, FailsWith("Game/Bad:2"));
    // Results come back as a list, here the two arguments swapped. A function that returns nothing
    // and a function that does not exist both give nil.
    EXPECT_EQ(Lua(R"(A = {Swap = function(a, b) return b, a end, Mute = function() end}
        local lua = GameEntry.Lua
        return lua:CallFunction("A.Swap", {1, "x"}), lua:CallFunction("A.Mute", {}), lua:CallFunction("No.Such", {}))"),
              R"(["x",1] nil nil)");

    // The game must keep stepping without a script state; it is the next attempt to run code that
    // fails.
    Lua("GameEntry.Lua:Close()");
    Step(2);
    EXPECT_THAT([&] { Lua(""); }, FailsWith("no script state"));
}

TEST_F(Start, AGameScriptThatFailsIsLoggedWithItsTracebackAndShown) {
    Install(Release().PutScript("Game/Main", "return {Start = function() error('boom') end}"));
    LaunchConsented();
    ASSERT_TRUE(Shows("boom"));
    // Exactly one error is logged, and it carries both the position in the script and the
    // traceback.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::AllOf(HasSubstr("Game/Main:1: boom"), HasSubstr("traceback"))));
}

TEST_F(Start, TheSplashTheUpgradeButtonAndTheCameraFitDoTheirJobs) {
    environment.settings.Set("AppPackageUrl", "https://127.0.0.1/game.apk");
    PlayBare();
    ScriptedAndroid& android = ScriptedAndroid::Install();
    const Ref<Node> node = Build(R"({"name": "Shell", "components": {
        "Camera": {}, "GameAdaptation": {}, "UISplash": {}, "Button": {}, "UIAppUpgrade": {}}})");
    // Half the screen height as the orthographic size makes one world unit as large as one pixel.
    EXPECT_EQ(node->Get<Camera>()->orthographicSize, The<Screen>().Size().y / 2);
    // The button is assigned after the components were built but before their first frame, and the
    // click below must still reach the upgrade.
    node->Get<UIAppUpgrade>()->upgradeBtn = node->Get<Button>();

    int closed = 0;
    node->Get<UISplash>()->Show([&closed] { ++closed; });
    // The splash closes between 0.9 and 1.1 seconds after Show and calls back a single time.
    Run(0.9s);
    EXPECT_EQ(closed, 0);
    Run(0.2s);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(RunUntil([] { return The<SplashScreen>().IsStopped(); }));  // the engine's own, by the start

    node->Get<Button>()->onClick();
    EXPECT_THAT(android.TakeCalls(), ElementsAre(R"(OpenUrl["https://127.0.0.1/game.apk"])"));
}

TEST_F(Start, TheStandAloneManagerHasAStateOfItsOwn) {
    PlayBare();
    // A minimal tolua.lua whose frame functions do nothing. It has to be in place before
    // GetInstance, which creates the manager and its state.
    ReplaceFile(
        environment.contentFolder + "/Script/Tolua/tolua.lua",
        "local idle = {Advance = function() end}; Frame = {Update = idle, LateUpdate = idle, FixedUpdate = idle}");
    EXPECT_FALSE(LuaManager::IsInit());
    // Nothing has defined LuaGame in this new state, so the call gives an empty result and one
    // warning.
    EXPECT_THAT(LuaManager::GetInstance().CallFunction("LuaGame.Start"), IsEmpty());
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("LuaGame.Start")));
    EXPECT_TRUE(LuaManager::IsInit());
    EXPECT_TRUE(The<Scene>().Find("LuaManger"));
    // The manager's frame updates now call into the idle functions above.
    Step(2);
}

TEST_F(Start, TheEditorReadsScriptsFromTheProject) {
    Release release;
    std::string& scene = release.Bundle("builtin").files["scenes/GameStart.json"];
    // Switches the mode on in the start scene by writing the key in front of "startScene", which
    // must therefore be present in the file.
    scene.insert(scene.find("\"startScene\""), "\"editorResourceMode\": true, ");
    Install(release);
    // Without the packed scripts, the project's Script folder is the only source left.
    fs::remove_all(environment.contentFolder + "/encodeLua");
    ReplaceFile(
        environment.contentFolder + "/Script/Tolua/tolua.lua",
        "local idle = {Advance = function() end}; Frame = {Update = idle, LateUpdate = idle, FixedUpdate = idle}");
    // CheckVersion fires -1 at once, standing for a finished check. The line is printed when event
    // -2 arrives later in the start.
    ReplaceFile(environment.contentFolder + "/Script/Lua/Update/LuaGame.lua", R"(
        GameEntry.Event:Subscribe(-2, function() print("from the project") end)
        LuaGame = {CheckVersion = function() GameEntry.Event:Fire(nil, LuaEventArgs.New(-1, nil)) end})");
    LaunchConsented();
    The<PlatformFlags>().editor = true;
    EXPECT_TRUE(Logs("from the project"));
}

TEST_F(Start, AWebBuildOutsideTheEditorIgnoresTheEditorsResourceMode) {
    Release release;
    std::string& scene = release.Bundle("builtin").files["scenes/GameStart.json"];
    scene.insert(scene.find("\"startScene\""), "\"editorResourceMode\": true, ");
    Install(release);
    environment.settings.Set("debug", true);
    LaunchConsented();
    The<PlatformFlags>() = {.android = false, .web = true, .editor = false};
    ASSERT_TRUE(Logs("初始化进度:0.05"));
    // Gives the start time to go wrong, since the missing log line would prove nothing if it were
    // looked for at once.
    Step(5);
    EXPECT_THAT(TakeLog(LogLevel::Info), testing::Not(Contains(HasSubstr("资源解析完成"))));
}

TEST_F(Start, AWebBuildFindsItsScriptsThroughTheVersionedList) {
    Release release;
    release.PutScript("Game/Main", Speaks).PutScript("Game/LuaDefine", "");
    // Turns all bundles except the built-in ones into scrambled resources, so the scripts have to
    // be found through the version list.
    for (pack::BundlePlan& bundle : release.bundles) {
        bundle.scrambled = bundle.kind != pack::BundleKind::BuiltIn;
        bundle.kind = bundle.scrambled ? pack::BundleKind::Resource : bundle.kind;
    }
    Install(release);
    const std::string folder = environment.contentFolder + "/";
    const std::string list = ReadFile(folder + framework::VersionList::FileName);
    // Gives the files the names a versioned download has, with the hash as eight hex digits: a
    // hash of 255 turns "lua" into "lua.000000ff.dat".
    for (const framework::ResourceEntry& entry : framework::VersionList::Parse(list).resources)
        if (entry.group != framework::ResourceEntry::ManagedGroup)  // which the asset manager reads by their names
            fs::rename(folder + entry.FileName(),
                       fmt::format("{}{}.{:08x}.dat", folder, entry.name, unsigned(entry.hash)));
    ReplaceFile(folder + "GameFrameworkVersionZip.k7.dat", list);
    environment.settings = {{"unpackMode", "WeChat"}, {"resourceMode", "Package"}, {"debug", true}};

    // The text in WebglHotUpdateVersion.txt picks the list. " k7" is trimmed to "k7" and leads to
    // the plain copy written above; white space alone leads to the compressed list.
    for (const auto& [key, line] :
         {std::pair{" k7\n", "版本列表文件未压缩，直接读取"}, {" \n", "版本列表文件解压成功"}}) {
        ReplaceFile(folder + "WebglHotUpdateVersion.txt", key);
        LaunchConsented();
        The<PlatformFlags>() = {.android = false, .web = true, .editor = true};
        ASSERT_TRUE(Logs(line));
        ASSERT_TRUE(Logs("scripts took over"));
    }

    // The last round left the key blank, so the start now needs the compressed list, which is
    // gone. The failure is reported through the callback, and a second request made before that is
    // refused.
    fs::remove(folder + framework::VersionList::CompressedFileName);
    Lua("GameEntry.Resource:InitResources(1, function(ok) print('ready', ok) end)");
    EXPECT_THAT([&] { Lua("GameEntry.Resource:InitResources(1, print)"); }, FailsWith("already"));
    EXPECT_TRUE(Logs("ready\tfalse"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Cannot read")));
}

}  // namespace
