/*
 * Drives the services that scripts reach through GameEntry, along with the asset manager, the
 * notifications and the debug console, inside a bare game. A test first adds its files to
 * `release`, then calls Begin, which hands that release to the game. From there it acts through
 * script code and compares what the scripts saw with exact strings. Forms are watched through the
 * Spy module, whose record After empties each time it reads it.
 */
#include "engine/core/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/resources/Resources.h"
#include "framework/services/Forms.h"
#include "host/assets/CAssetManager.h"
#include "host/base/GameEntry.h"
#include "host/script/NotifyCenter.h"
#include "host/startup/DebugerGUI.h"
#include "host/startup/QuickPlayUIForm.h"
#include "play/Game.h"
#include "support/HttpServer.h"

namespace {

using namespace engine;
using namespace host;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;

/// `Spy` notes every call that its instances get, and `Told()` answers and forgets them.
constexpr const char* SpyScript = R"(
    local told = {}
    function Told() local all = table.concat(told, " "); told = {}; return all end
    Spy = {}
    function Spy:New()
        return setmetatable({}, {__index = function(_, name) return function(self, value)
            if name == "Awake" then _G[self.tag] = self end
            if name == "OnInit" then self.behaviour = value end
            told[#told + 1] = self.tag .. "." .. name .. (type(value) == "string" and ":" .. value or "")
        end end})
    end)";

// Builds a form whose table gets its fields from the component's parameters. "tag" is given twice,
// and the tests expect the later value to win. The tag goes into the JSON unescaped, so it must
// not hold quotes or backslashes.
std::string SpyForm(const std::string& tag) {
    return R"({"name": "Form", "components": {"CUIBase": {
        "m_strLuaPathFileName": "Game/Spy",
        "stringParams": [{"name": "tag", "value": "overwritten"}, {"name": "tag", "value": ")" +
           tag + R"("}],
        "gameObjectParams": [{"name": "ok", "value": "Ok"}],
        "arrayFloatParams": [{"name": "steps", "value": [1, 2.5]}]}},
        "children": [{"name": "Ok", "template": "templates/ui/Button"}]})";
}

class Services : public Game {
protected:
    // Bundles and scripts must be in `release` before this runs, as the game is started from it
    // here.
    void Begin() {
        release.PutScript("Game/Spy", SpyScript);
        release.Bundle("Test").files.merge(pack::Files{{"a.json", SpyForm("a")}, {"b.json", SpyForm("b")}});
        PlayBare(release);
    }

    /// Runs the code, lets what it has asked for load, and answers what the spies were told.
    std::string After(const std::string& code) {
        // Four frames are enough for a small asset to load and for the form's Start to run. Told
        // is missing while no form has loaded Game/Spy, hence the guard. Calls noted during a
        // plain Lua() stay in the record and turn up in the next After.
        Lua(code);
        Step(4);
        return Lua("return Told and Told()");
    }

    Release release;
};

TEST_F(Services, AFormsLifeReachesItsTableInOrder) {
    Begin();
    // In "100_1" the 100 is the depth given to the group and the 1 is the form's place in it,
    // counted from the bottom.
    EXPECT_EQ(After("UI = GameEntry.UI; UI:AddGroup('G', 100); first = UI:Open('a', 'G')"),
              "a.Awake a.OnEnable a.OnInit a.OnOpen a.OnDepthChanged:100_1 a.OnResume a.OnReveal a.Start");
    EXPECT_EQ(Lua("return a.LuaTableName, a.ok.name, a.steps, a.behaviour.node:Get(Canvas).sortingOrder"),
              "Spy Ok [1,2.5] 105");
    // The last argument makes the new form pause what it covers, so `a` is covered, disabled and
    // paused. `a` was opened without it, so after the refocus below `b` drops to place 1 and is
    // covered but not paused.
    EXPECT_THAT(After("second = UI:Open('b', 'G', nil, true)"),
                HasSubstr("b.OnDepthChanged:100_2 b.OnResume b.OnReveal a.OnCover a.OnDisable a.OnPause"));
    EXPECT_EQ(
        After("UI:Refocus(first, 'why')"),
        "a.OnDepthChanged:100_2 a.OnEnable a.OnResume a.OnReveal b.OnDepthChanged:100_1 b.OnCover a.OnRefocus:why");
    EXPECT_EQ(After("UI:Close(first)"), "a.OnCover a.OnDisable a.OnPause a.OnClose b.OnReveal a.Destroy");
    // The serial that Open returns can be passed to Close before a single frame has run.
    EXPECT_EQ(After("UI:Close(UI:Open('a', 'G'))"), "");

    // `b` is still open here. A field set on the instance itself comes before the spy's __index,
    // so this function runs in place of the noting one when Quit closes the form.
    Lua("function b.OnClose() print('closed at shutdown') end");
    Quit();
    EXPECT_THAT(TakeLog(), testing::Contains("closed at shutdown"));
}

TEST_F(Services, AFormMayCloseItselfInAnyStepAndABadOneFailsAlone) {
    Begin();
    // The module has to be loaded before its New is replaced below. If the form were the first to
    // load it, the script would define Spy afresh and undo the replacement.
    Lua("require('Game/Spy'); UI = GameEntry.UI");
    for (const std::string step : {"Awake", "OnInit", "OnOpen", "OnDepthChanged", "OnResume", "OnReveal", "Start"}) {
        // The table has a single function, named after the step under test. It reads the global
        // `serial` when called, so Open must return before even Awake runs; otherwise the function
        // would close the form of the round before.
        After("function Spy:New() return {" + step +
              " = function() UI:Close(serial) end} end; serial = UI:Open('a', 'Default')");
        EXPECT_FALSE(The<Scene>().Find("Form", Search::All)) << step;
    }
    // Two different failures: "none" has no asset at all, while "Sound/Tap" exists but is not a
    // form. `failed` is overwritten by each event and so ends with the later name.
    After(
        "UI.onFailed:AddListener(function(_, name) failed = name end); UI:Open('none', 'Default'); "
        "UI:Open('Sound/Tap', 'Default')");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no asset"), HasSubstr("no UI form")));
    EXPECT_EQ(Lua("return failed"), "Sound/Tap");
}

TEST_F(Services, AStaticModuleIsCalledWithoutItsTableAndEveryCallIsAnnounced) {
    release.PutScript("Game/Shared",
                      "Shared = {Ping = function(...) got = {...} end, Fail = function() error('no') end}");
    Begin();
    After(R"(calls = {}
        GameEntry.Event:Subscribe(-5, function(_, event) calls[#calls + 1] = event.UserData end)
        it = Node.New("It"):Add(CLuaTableBehaviour)
        it:CallFunc("TooEarly")
        it:SetLuaPath("Game/Shared") it:SetStatic(true) it:Awake()
        it:CallFunc("Ping", 7)
        assert(not pcall(it.CallFunc, it, "Fail")))");
    // `got` holds just the 7, so no self was passed. Awake and Start are announced although the
    // module lacks both, and Start comes last because it waits for the frames that After steps.
    // TooEarly, called before a path was set, and Fail, which raises, are not in the list.
    EXPECT_EQ(Lua("return got, calls"), R"([7] ["Shared_Awake","Shared_Ping","Shared_Start"])");
}

TEST_F(Services, AttachmentsReplaceEachOtherAndEndWithTheForm) {
    Begin();
    After("serial = GameEntry.UI:Open('a', 'Default')");
    // Both attachments are made twice. AddClick must drop its own earlier handler and also the
    // foreign listener, which would raise an error if it were still there.
    Lua(R"(heard = {}
        local button = a.ok:Get(Button)
        button.onClick:AddListener(function() error("another listener stayed") end)
        for round = 1, 2 do
            a.behaviour:AddClick(button, function(self, node) heard[#heard + 1] = self.tag .. node.name .. round end)
            a.behaviour:AddNotifySystem(9, function(self, value) heard[#heard + 1] = self.own .. value .. round end, {own = "o"})
        end)");
    driver::Tap("Ok");
    NotifySystem::Send(9, "!");
    // "aOk2" is the form's tag, the node's name and round 2. "o!2" starts with the field of the
    // table passed as the last argument, which becomes self in place of the form's table. Nothing
    // from round 1 is heard.
    EXPECT_EQ(Lua("return heard"), R"(["aOk2","o!2"])");

    // The button goes before its form, so closing has to cope with a click attachment whose button
    // no longer exists.
    After("Engine.Destroy(a.ok)");
    After("GameEntry.UI:Close(serial)");
    EXPECT_FALSE(NotifySystem::HasListening(9));
}

TEST_F(Services, TheMergeFormOpensOnce) {
    const std::string name = QuickPlayUIForm::NormalizeAssetName(QuickPlayUIForm::UiFormAssetNameWithoutAssetsPrefix);
    // Normalizing strips surrounding white space and leaves an already normalized name as it is.
    EXPECT_EQ(QuickPlayUIForm::NormalizeAssetName(" " + name + "\n"), name);
    // The name is removed from all bundles first, so that the form added to "Test" is the one that
    // gets opened.
    for (pack::BundlePlan& bundle : release.bundles)
        bundle.files.erase(name);
    release.Bundle("Test").files[name] = R"({"name": "Merge", "components": {"CanvasScaler": {"match": 1}}})";
    Begin();
    const auto count = [] { return The<Scene>().FindAll<framework::Form>().size(); };
    // Close comes first, with nothing open. The second Open arrives while the first is still
    // loading, and the third, below, when the form is already up; none of them may add another
    // form.
    After("QuickPlayUIForm.Close() QuickPlayUIForm.Open() QuickPlayUIForm.Open()");
    After("QuickPlayUIForm.Open()");
    EXPECT_EQ(count(), 1u);
    // The form's JSON brings its own CanvasScaler, and opening it must not add a second one.
    EXPECT_THAT(driver::Find("Merge").GetAll<CanvasScaler>(), testing::SizeIs(1));
    After("QuickPlayUIForm.Close()");
    EXPECT_EQ(count(), 0u);
    After("QuickPlayUIForm.Open()");
    EXPECT_EQ(count(), 1u);
}

TEST_F(Services, EntitiesAttachAndHideTogetherAndTakeTheirSoundsAlong) {
    release.Bundle("Test").files["thing.json"] = R"({"name": "Thing"})";
    Begin();
    After("E = GameEntry.Entity; E:Show(1, 'thing', 'Default'); E:Show(2, 'thing', 'Default')");
    // The sound is bound to entity 2, which hangs on entity 1. Moving entity 1 to x = 3 therefore
    // has to move the sound's agent to 3 as well.
    After("E:Attach(2, 1); hum = GameEntry.Sound:Play('Sound/Tap', 'Music', {loop = true}, E:Find(2))");
    After("E:Find(1).node.position = {x = 3, y = 4}");
    EXPECT_EQ(Lua("return GameEntry.Sound:FindAgent(hum).node.position.x"), "3");
    // Entity 2 is already below entity 1, so this would close a circle.
    EXPECT_THAT([&] { Lua("E:Attach(1, 2)"); }, FailsWith("cannot be attached"));
    EXPECT_THAT([&] { Lua("E:Show(1, 'thing', 'Default')"); }, FailsWith("already"));
    // Hiding the parent takes entity 2 along, and with it the looping sound, which would never end
    // by itself.
    After("E:Hide(1)");
    EXPECT_EQ(Lua("return E:Find(2), GameEntry.Sound:FindAgent(hum)"), "nil nil");
    EXPECT_FALSE(The<Scene>().Find("Thing", Search::All));
}

TEST_F(Services, SoundsFadeKeepTheirAgentWhilePausedAndYieldByPriority) {
    Begin();
    After(
        "S = GameEntry.Sound; id = S:Play('Sound/Tap', 'Music', {loop = true, volume = 0.8, fadeIn = 1, priority = "
        "5})");
    const auto volume = [&] { return std::stod(Lua("return S:FindAgent(id).Volume")); };
    // A few frames into the one second fade, the volume is still near zero; after 1.1 seconds it
    // has reached 0.8.
    EXPECT_LT(volume(), 0.1);
    Run(1.1s);
    // Pausing with a fade lowers the volume step by step. Resume without a fade puts it back to
    // 0.8 at once.
    After("S:Pause(id, 1)");
    EXPECT_LT(volume(), 0.79);
    Lua("S:Resume(id)");
    EXPECT_NEAR(volume(), 0.8, 1e-5);

    After("S:Pause(id); lesser = S:Play('Sound/Tap', 'Music')");
    Run(2s);
    // The paused sound still holds its agent two seconds later, and the newcomer without a
    // priority has not displaced it.
    EXPECT_EQ(Lua("return S:FindAgent(id).IsPause, S:FindAgent(lesser)"), "true nil");
    // An equal priority is enough to take the agent: `once` comes with 5 and displaces `id`, also
    // 5. As it does not loop, it then ends and frees the agent by itself.
    After("once = S:Play('Sound/Tap', 'Music', {priority = 5})");
    EXPECT_EQ(Lua("return S:FindAgent(id), S:FindAgent(once).Priority"), "nil 5");
    Run(2s);
    EXPECT_EQ(Lua("return S:FindAgent(once)"), "nil");
}

TEST_F(Services, UnusedResourcesAreReleasedUnlessThatIsSuspended) {
    release.Bundle("Parts").files["part.json"] = R"({"name": "Part"})";
    release.Bundle("Test").files["whole.json"] = R"({"name": "Whole", "template": "part"})";
    release.Bundle("Test").dependencies = {"Parts"};
    Begin();
    // Calls the engine directly with steps of 60, so that twenty minutes pass in twenty long
    // frames.
    const auto minutes = [](int count) {
        for (int i = 0; i < count; ++i)
            Engine::Current().Step(60);
        return GameEntry::Resource()->OpenResourceCount();
    };
    After("GameEntry.Scene:Load('whole')");
    // The two open resources are "Test", which holds whole.json, and "Parts", which its template
    // needs. Both must outlast any idle time while the scene is loaded.
    EXPECT_EQ(minutes(20), 2);
    After("GameEntry.Resource:SetCanUnLoadAssets(false); GameEntry.Scene:Unload('whole')");
    // Nothing uses the two any more, yet they stay for as long as unloading is switched off.
    EXPECT_EQ(minutes(20), 2);
    Lua("GameEntry.Resource:SetCanUnLoadAssets(true)");
    EXPECT_EQ(minutes(2), 0);
    // Loading after the release has to open both bundles again, the dependency included.
    After("GameEntry.Scene:Load('whole')");
    EXPECT_TRUE(The<Scene>().Find("Whole"));
}

TEST_F(Services, WebRequestsAndDownloadsAnswerTheScripts) {
    HttpServer server;
    // Answers with the content type and the body, so the reply shows that Post sends its text as
    // JSON.
    server.On("/echo", [](const HttpRequest& request) {
        return HttpReply{200, request.headers.at("content-type") + request.body};
    });
    server.On("/silent", {.silent = true});
    server.On("/cut", {.body = "broken", .cutAfter = 2});
    server.On("/file", {.body = "whole"});
    server.On("/lost", {.status = 404, .body = std::string(1 << 16, 'x'), .endless = true});
    Begin();
    Lua("base = '" + server.Url() + "'; W = GameEntry.WebRequest; file = Engine.persistentFolder .. '/new/file'");
    // Nine requests are started at once. `n` counts the answers, so the line that begins with 9
    // appears only after all of them have come in.
    Lua("n = 0; for i = 1, 9 do W:Post(base .. '/echo', '{}', function(ok, text) n = n + 1; print(n, ok, text) end) "
        "end");
    EXPECT_TRUE(Logs("9\ttrue\tapplication/json{}"));
    // The cancelled request has `error` as its callback, which would raise if it were still
    // called. The short timeout is set after that and meets a server path that never answers.
    Lua("W:Cancel(W:Get(base .. '/file', error)); W.timeout = 0.05; W:Get(base .. '/silent', print)");
    EXPECT_TRUE(Logs("false\tTimeout"));

    // The folder "new" does not exist yet, so the download has to create it. The second download
    // to the same path breaks off after 2 of 6 bytes; it must leave the earlier content alone and
    // no partial file beside it.
    Lua("GameEntry.Download:Add(base .. '/file', file, function(ok) GameEntry.Download:Add(base .. '/cut', file, "
        "print) end)");
    EXPECT_TRUE(Logs("false"));
    EXPECT_EQ(
        Lua("return #CLuaFunction.GetAllFiles(CLuaFunction.GetDirectoryName(file)), CLuaFunction.ReadByteFile(file)"),
        "1 whole");
    Lua("GameEntry.Download:Add(base .. '/lost', file, function(ok, text) print('lost', ok, text) end)");
    EXPECT_TRUE(Logs("lost\tfalse\tThe answer is longer than 4194304 bytes"));
    // The client gives up at 4194304 bytes, which is 4 MiB. The bound of 32 MiB leaves room for
    // what the server has already pushed into buffers, yet shows that it was stopped.
    EXPECT_LT(server.EndlessBytesSent(), std::size_t{32} << 20);
}

TEST_F(Services, AllSlotsAreFilledAndTheStoresKeepThings) {
    Begin();
    // Each slot must be filled and must refuse assignment. Removing "a" takes "a.b" along but
    // spares "ab", which merely starts with the same letter, so one node is left. The extra
    // parentheses cut pcall's results to the first: false, for a path that leads out of the
    // folder.
    EXPECT_EQ(
        Lua(R"(for name in ([[Base Config DataNode DataTable Debugger Download Entity Event Fsm Localization Network
            ObjectPool Procedure Resource Scene Setting Sound UI WebRequest Lua File]]):gmatch("%a+") do
            assert(GameEntry[name], name)
            assert(not pcall(function() GameEntry[name] = nil end), name)
        end
        local G = GameEntry
        for _, path in ipairs{"a", "a.b", "ab"} do G.DataNode:Set(path, 1) end
        G.DataNode:Remove("a")
        G.DataTable:Read('{"foods": [{"id": 1}, {"id": 2, "name": "bun"}]}')
        G.File:Write("x/y", "bytes")
        return G.DataNode.count, G.DataTable:Row("foods", 2).name, G.File:Read("x/y"), (pcall(G.File.Read, G.File, "../z")))"),
        "1 bun bytes false");
}

TEST_F(Services, TheAssetManagerCountsUsersAndServesItsQueueInOrder) {
    const auto manage = [&](const std::string& name, pack::Files files, std::set<std::string> dependencies) {
        release.bundles.push_back(
            {name, pack::BundleKind::Managed, "", false, std::move(files), std::move(dependencies)});
    };
    const std::string sprite = R"({"type": "Sprite", "texture": "Assets/Icons.png", "rect": [0, 0, 2, 2]})";
    // "cards" and "icons" depend on each other, so opening and closing them must not run in
    // circles.
    manage("cards", {{"Assets/Card.json", R"({"name": "Card", "components": {"Image": {"sprite": "Assets/Star"}}})"}},
           {"icons"});
    manage("icons", {{"Assets/Icons.png", Texture(4, 4).EncodePng()}, {"Assets/Star.sprite", sprite}}, {"cards"});
    manage("lua", {{"Assets/encodeLua/lua/Game/Old.lua.bytes", "old"}}, {});
    Begin();
    // Assets are found without the "Assets/" prefix and in any letter case. Asking for a template
    // as a Sprite gives nil, just like an unknown name.
    EXPECT_EQ(Lua("M = CAssetManager; M.GetAsset('CARD.json'); return M.GetAsset('card.json', Template).name, "
                  "M.GetAsset('card.json', Sprite), M.GetAsset('none')"),
              "Card nil nil");
    EXPECT_TRUE(CAssetManager::IsBundleOpen("icons"));
    // One UnloadAsset undoes all the GetAsset calls for the card above, and "icons" closes along
    // with "cards" in spite of the circle.
    Lua("M.UnloadAsset('card.json')");
    EXPECT_FALSE(CAssetManager::IsBundleOpen("icons") || CAssetManager::IsBundleOpen("cards"));

    // The url without an asset still gets its callback, with nil, and keeps its place between the
    // other two.
    Lua(R"(order = {}
        for _, url in ipairs{"card.json", "none", "star"} do
            M.LoadResAsync(url, function(asset) order[#order + 1] = asset and asset.name or "nil"; print(#order, "served") end)
        end)");
    ASSERT_TRUE(Logs("3\tserved"));
    EXPECT_EQ(Lua("return order"), R"(["Card","nil","Star"])");
    // `error` as the callback makes any delivery of these two requests raise. The request made
    // after the queue is cleared must be served again.
    After("M.LoadResAsync('star', error); M.LoadResAsync('star', error); M.StopCurAsyncLoading()");
    After("M.ClearAsyncLoadingTask(); M.GetAssetSpriteAsync('star', '', function(asset) last = asset.name end)");

    // With a texture given, the sprite's own name is matched by exact case: "Star" is found and
    // "star" is not.
    EXPECT_EQ(Lua("return last, M.GetAssetSprite('Star', 'Icons.png').name, M.GetAssetSprite('star', 'Icons.png'), "
                  "M.GetLuaScript('Game/Old')"),
              "Star Star nil old");
    EXPECT_EQ(Lua("M.ClearAllBundle(); return M.GetAsset('card.json')"), "nil");

    // Tries the list's reader. The blank line, the empty name between two commas and the carriage
    // return pass silently. The line without a bar, the second entry for assets/a and the path
    // that leads upwards give one warning each.
    ReplaceFile(environment.contentFolder + "/AssetRelateData.txt",
                "\nassets/a,,assets/star|icons\r\nbroken\nassets/a|x\nassets/b|../out\n");
    // This copy names a bundle that does not exist. The star is still found below, so the list in
    // the content folder is the one that counts.
    ReplaceFile(Persistent("AssetRelateData.txt"), "assets/star|planted");
    After("M.SetGameModule(function() star = M.GetAssetSprite('star', '') end)");
    EXPECT_EQ(Lua("return star.name, M.GetAsset('b')"), "Star nil");
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("AssetRelateData.txt in the data folder is not"),
                                            HasSubstr("broken"), HasSubstr("twice"), HasSubstr("../out")));
}

TEST_F(Services, TheConsoleKeepsTheLatestEntriesAndShowsThemInDebugBuilds) {
    environment.settings.Set("debug", true);
    Begin();
    const Ref<DebugerGUI> console = Node::Create("Debugger")->Add<DebugerGUI>();
    // Four lines are logged and three are kept, so "dropped" falls out and the first "same" is at
    // the front.
    console->maxLogs = 3;
    for (const char* line : {"dropped", "same", "same"})
        LogInfo(line);
    LogWarning("careful");
    EXPECT_EQ(console->Logs().front().message, "<size=30>same</size>");

    console->visible = true;
    ASSERT_TRUE(Shows("same</size></color>\n<color=#00ff00><size=30>same"));
    driver::Tap("Collapse");
    driver::Screenshot("console");
    // Collapsed, the two equal entries become one, followed directly by the warning in its own
    // colour.
    ASSERT_TRUE(Shows("<color=#00ff00><size=30>same</size></color>\n<color=#ffeb04>"));
    driver::Tap("Clear");
    EXPECT_TRUE(console->Logs().empty());
    driver::Tap("Close");
    Step(2);
    EXPECT_FALSE(The<Scene>().Find("Console"));
}

}  // namespace
