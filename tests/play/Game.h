#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "play/Release.h"
#include "support/Driver.h"
#include "support/World.h"

namespace support {

/// A fixture that runs the whole application in this process, on packed content and a data folder of its own.
class Game : public World {
protected:
    Game();
    ~Game() override { Quit(); }

    /// Quits the run before, if any, and starts another. No frame has been stepped when it returns.
    void Launch();
    /// The same for a player who has consented.
    void LaunchConsented();
    /// Goes all the way to the home screen.
    void Play();
    void Quit() { _application.reset(); }

    /// Plays a release of the test's own, in place of the game's.
    void Install(const Release& release);
    /// Goes as far as the scripts' taking over, which then show nothing.
    void PlayBare(Release release = {});
    /// The "Game/Main" that it plays.
    static constexpr const char* BareMain =
        R"(return {Start = function() UIInitLoading.instance:HideSelf() print("scripts took over") end})";

    /// Steps until a line of the information log holds the text. That takes all lines up to it.
    [[nodiscard]] testing::AssertionResult Logs(const std::string& text);
    /// Steps until an active text on the screen holds it.
    [[nodiscard]] testing::AssertionResult Shows(const std::string& text);
    /// Runs Lua code in the game's state, as `Evaluate` does.
    std::string Lua(const std::string& code);
    std::string Persistent(const std::string& name) const { return environment.PersistentFolder() + "/" + name; }

    /// For the next launch.
    engine::Environment environment;

private:
    std::unique_ptr<app::Application> _application;
    std::vector<std::string> _unread;
};

}  // namespace support
