#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Process.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/render/Texture.h"
#include "play/Game.h"
#include "support/ChildProcess.h"
#include "support/HttpServer.h"

namespace {

using namespace engine;
using namespace support;

/// Runs the real program.
class Program : public Game {
protected:
    std::vector<std::string> Command(std::vector<std::string> flags) const {
        flags.insert(flags.begin(), {ProgramFolder() + "/quillaban", "--data", environment.dataFolder});
        return flags;
    }

    void Consent() const {
        ReplaceFile(environment.dataFolder + "/preferences.json", R"({"IsConfirm": 1, "Clear1": "1"})");
    }
};

TEST_F(Program, AMistakeIsOneLineAndAFailure) {
    ReplaceFile(scratch / "nested.json", R"({"debug": {}})");
    ReplaceFile(scratch / "unfit.json", R"({"unpackMode": "Sideways"})");
    const std::vector<std::string> mistakes[] = {{"--colour"},
                                                 {"--size", "540"},
                                                 {"--frames", "many"},
                                                 {"--content", scratch.Path()},
                                                 {"--settings", scratch / "missing.json"},
                                                 {"--settings", scratch / "nested.json"},
                                                 {"--settings", scratch / "unfit.json"}};
    for (const std::vector<std::string>& flags : mistakes) {
        const ProcessResult result = RunProcess(Command(flags), true);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.output, testing::MatchesRegex("quillaban: [^\n]+\n"));
    }
}

TEST_F(Program, AHeadlessRunEndsWithItsScreenshot) {
    Consent();
    const ProcessResult result = RunProcess(
        Command({"--headless", "--frames", "120", "--size", "270x600", "--screenshot", scratch / "last.png"}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.output, testing::HasSubstr("home screen shown"));
    EXPECT_EQ(Texture::Decode(ReadFile(scratch / "last.png"))->Size(), Vec2(270, 600));
}

TEST_F(Program, KeepsThePlayersDataToThePlayer) {
    namespace fs = std::filesystem;
    ReplaceFile(environment.dataFolder + "/preferences.json", R"({"IsConfirm": 1})");  // which the game adds to
    fs::permissions(environment.dataFolder, fs::perms::all);
    EXPECT_EQ(RunProcess(Command({"--headless", "--frames", "120"})).exitCode, 0);
    EXPECT_EQ(fs::status(environment.dataFolder).permissions(), fs::perms::owner_all);
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(environment.dataFolder)) {
        files.push_back(fs::relative(entry.path(), environment.dataFolder));
        EXPECT_EQ(entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
            << entry.path();
    }
    EXPECT_THAT(files, testing::IsSupersetOf({"preferences.json", "persistent/Downloads.json"}));
}

TEST_F(Program, IsPlayedWithARealMouse) {
    // Where things are is learnt from a run in this process.
    environment.width = 360;
    environment.height = 800;
    std::vector<Vec2> spots;
    Launch();
    driver::Step(2);
    spots.push_back(driver::Spot("Agree").point);
    Play();
    spots.push_back(driver::Spot("UIA12Card").point);
    driver::Tap("UIA12Card");
    ASSERT_TRUE(Shows("第1关"));
    spots.push_back(driver::Spot("BtnExit").point);
    Quit();
    std::filesystem::remove_all(environment.dataFolder);

    ChildProcess desktop({"Xvfb", "-displayfd", "1", "-screen", "0", "1000x1000x24", "-nolisten", "tcp"});
    setenv("DISPLAY", (":" + desktop.ReadLine()).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ReplaceFile(scratch / "debug.json", R"({"debug": true})");  // for the start's progress
    ChildProcess game(Command({"--size", "360x800", "--settings", scratch / "debug.json"}));
    // The program tells nobody when it is ready for a click, so the clicks go on until it has answered. A start that
    // hangs fails within the bound, with the stacks of the game and of what it has started.
    const auto clickUntil = [&](std::vector<Vec2> places, const std::string& answer) {
        const std::jthread clicking([&](const std::stop_token& stop) {
            for (std::size_t i = 0; !stop.stop_requested(); ++i) {
                const Vec2i at = Vec2(500) + (places[i % places.size()] - Vec2(180, 400)) * Vec2(1, -1);
                RunProcess(
                    {"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1", "sleep", "0.2"});
            }
        });
        game.WaitFor(answer, std::chrono::seconds(30));
    };
    clickUntil({spots[0]}, "初始化进度");
    game.WaitFor("home screen shown");
    clickUntil({spots[1], spots[2]}, "UIA12 closed");
}

/// KILLS sets how often.
TEST_F(Program, StartsAgainAfterAKillAtAnyMomentOfAnUpdate) {
    Random random(12);
    Release release;
    release.Bundle("encodeLua/lua/Update").files["Assets/encodeLua/lua/Update/LuaGame.lua.bytes"] += R"(
        function LuaCNewUpdate.RequestUpdatePkgFile() GameEntry.Event:Fire(nil, LuaEventArgs.New(LuaEventArgs.SureUpdate)) end)";
    Install(release);
    release.Bundle("encodeLua/lua/Game")
        .files["Assets/encodeLua/lua/Game/Main.lua.bytes"]
        .insert(0, "print('the new game') ");
    for (int i = 0; i < 6; ++i) {
        std::string noise(500'000, '\0');
        std::ranges::generate(noise, [&] { return static_cast<char>(random.Next()); });
        release.Bundle(fmt::format("Package/Filler{}", i)).files[fmt::format("filler{}.png", i)] = noise;
    }
    release.Publish(scratch / "published", 2);

    HttpServer server;
    server.ServeFolder("/LuaTest/Quillaban", scratch / "published");
    ReplaceFile(scratch / "settings.json",
                fmt::format(R"({{"gameDomain": "{}", "debug": true}})", Split(server.Url(), "//")[1]));
    const auto command =
        Command({"--headless", "--content", environment.contentFolder, "--settings", scratch / "settings.json"});

    // An update that is left alone shows how long one takes.
    std::chrono::steady_clock::duration whole{};
    const char* kills = std::getenv("KILLS");
    for (int round = 0; round <= (kills ? std::atoi(kills) : 8); ++round) {
        std::filesystem::remove_all(environment.dataFolder);
        Consent();
        ChildProcess victim(command);
        victim.WaitFor("初始化进度:1");
        const auto begun = std::chrono::steady_clock::now();
        if (round == 0) {
            victim.WaitFor("the new game");
            whole = std::chrono::steady_clock::now() - begun;
        } else {
            std::this_thread::sleep_for(whole * random.Unit());
        }
        victim.Kill();

        ChildProcess next(command);
        next.WaitFor("the new game");
        next.WaitFor("home screen shown");
    }
}

}  // namespace
