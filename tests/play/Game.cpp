#include "play/Game.h"

#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "framework/formats/Encryption.h"
#include "framework/formats/VersionList.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"
#include "host/util/WXPlayerPrefs.h"
#include "pack/steps/Publish.h"
#include "support/Scripts.h"

namespace support {

using namespace engine;
using namespace framework;
using pack::BundleKind;

namespace {

pack::BundlePlan Unpack(const std::string& name, BundleKind kind) {
    std::string bytes = ReadFile(PackedContentFolder() + "/" + name + ".dat");
    if (kind == BundleKind::StartUp)
        Encryption::GetQuickSelfXorBytes(bytes, Encryption::KeyOf(Encryption::GetDefaultHashCode()));
    pack::BundlePlan plan{name, kind, pack::PreloadGroup};
    engine::Bundle bundle(std::move(bytes));
    for (const std::string& path : bundle.Paths())
        plan.files[path] = bundle.Bytes(path);
    return plan;
}

}  // namespace

Release::Release() : bundles{Unpack("builtin", BundleKind::BuiltIn)} {
    const VersionList list = VersionList::Parse(ReadFile(PackedContentFolder() + "/" + VersionList::FileName));
    for (const ResourceEntry& entry : list.resources) {
        bundles.push_back(Unpack(entry.name, entry.assets.empty() ? BundleKind::StartUp : BundleKind::Resource));
        bundles.back().group = entry.group;
        bundles.back().dependencies = {entry.dependencies.begin(), entry.dependencies.end()};
    }
}

pack::BundlePlan& Release::Bundle(const std::string& name) {
    const auto found = std::ranges::find(bundles, name, &pack::BundlePlan::name);
    return found != bundles.end()
               ? *found
               : bundles.emplace_back(pack::BundlePlan{name, BundleKind::Resource, pack::PreloadGroup});
}

Release& Release::PutScript(const std::string& module, std::string code) {
    Bundle("encodeLua/lua/" + module.substr(0, module.find('/')))
        .files["Assets/encodeLua/lua/" + module + ".lua.bytes"] = std::move(code);
    return *this;
}

void Release::Publish(const std::string& folder, int version) const {
    ReplaceFile(folder + "/settings.json", ReadFile(PackedContentFolder() + "/settings.json"));
    pack::Publish(bundles, {.out = folder, .resourceVersion = version});
}

Game::Game() : environment{.contentFolder = PackedContentFolder(), .dataFolder = scratch / "data"} {
    world.reset();
}

void Game::Launch() {
    Quit();
    TakeLog();
    _unread.clear();
    _application = std::make_unique<app::Application>(environment);
    Watch();
}

void Game::LaunchConsented() {
    Launch();
    host::WXPlayerPrefs::SetInt("IsConfirm", 1);
}

void Game::Play() {
    LaunchConsented();
    ASSERT_TRUE(Logs("home screen shown"));
}

void Game::Install(const Release& release) {
    environment.contentFolder = scratch / "content";
    release.Publish(environment.contentFolder);
}

void Game::PlayBare(Release release) {
    Install(release.PutScript("Game/Main", R"(
        return {Start = function() UIInitLoading.instance:HideSelf() print("scripts took over") end})"));
    LaunchConsented();
    ASSERT_TRUE(Logs("scripts took over"));
}

testing::AssertionResult Game::Logs(const std::string& text) {
    const bool found = RunUntil([&] {
        std::ranges::move(TakeLog(), std::back_inserter(_unread));
        const auto line = std::ranges::find_if(_unread, [&](const std::string& each) { return Contains(each, text); });
        const bool holds = line != _unread.end();
        _unread.erase(_unread.begin(), holds ? line + 1 : line);
        return holds;
    });
    return found ? testing::AssertionSuccess() : testing::AssertionFailure() << "The log never said " << text;
}

testing::AssertionResult Game::Shows(const std::string& text) {
    const auto shown = [] { return Join(driver::ShownTexts(), " | "); };
    if (!RunUntil([&] { return Contains(shown(), text); }))
        return testing::AssertionFailure() << "The screen shows " << shown();
    return testing::AssertionSuccess();
}

std::string Game::Lua(const std::string& code) {
    return Evaluate(*host::GameEntry::Lua()->GetLuaState(), code);
}

}  // namespace support
