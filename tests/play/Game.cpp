/*
 * Starts and stops the whole application for a test and waits for what it logs or shows. Changes
 * to environment take effect at the next Launch, so Install comes before it. The Play methods
 * build on Launch and go on until a known log line appears. Waiting steps frames until the
 * condition holds or RunUntil gives up.
 */
#include "play/Game.h"

#include "engine/core/Strings.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"
#include "host/util/WXPlayerPrefs.h"
#include "support/Scripts.h"

namespace support {

using namespace engine;

Game::Game() : environment{.contentFolder = PackedContentFolder(), .dataFolder = scratch / "data"} {
    // The base fixture's world goes first, since the application takes its place.
    world.reset();
    environment.settings.Set("updatePublicKey", Release::PublicKey());
}

void Game::Launch() {
    // The old run ends before its log is thrown away, so its last lines cannot be mistaken for the
    // new run's.
    Quit();
    TakeLog();
    _unread.clear();
    _application = std::make_unique<app::Application>(environment);
    Watch();
}

void Game::LaunchConsented() {
    Launch();
    // No frame has run yet, so the scripts find the consent already given.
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
    // The release is a copy, so the caller's own keeps its main script.
    Install(release.PutScript("Game/Main", BareMain));
    LaunchConsented();
    ASSERT_TRUE(Logs("scripts took over"));
}

testing::AssertionResult Game::Logs(const std::string& text) {
    const bool found = RunUntil([&] {
        std::ranges::move(TakeLog(), std::back_inserter(_unread));
        const auto line = std::ranges::find_if(_unread, [&](const std::string& each) { return Contains(each, text); });
        const bool holds = line != _unread.end();
        // Without a match this drops all lines read so far, and with one it keeps those after it.
        // Waits must therefore follow the order of the log.
        _unread.erase(_unread.begin(), holds ? line + 1 : line);
        return holds;
    });
    return found ? testing::AssertionSuccess() : testing::AssertionFailure() << "The log never said " << text;
}

testing::AssertionResult Game::Shows(const std::string& text) {
    const auto shown = [] { return Join(driver::ShownTexts(), " | "); };
    // The texts are gathered anew for each attempt, and once more for the message.
    if (!RunUntil([&] { return Contains(shown(), text); }))
        return testing::AssertionFailure() << "The screen shows " << shown();
    return testing::AssertionSuccess();
}

std::string Game::Lua(const std::string& code) {
    return Evaluate(*host::GameEntry::Lua()->GetLuaState(), code);
}

}  // namespace support
