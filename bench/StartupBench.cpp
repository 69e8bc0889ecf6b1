#include <chrono>
#include <fstream>
#include <random>

#include "Bench.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Process.h"
#include "play/Release.h"
#include "support/ChildProcess.h"
#include "support/HttpServer.h"
#include "support/ScratchFolder.h"

namespace {

using namespace engine;
using namespace support;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double PeakMiB(const ChildProcess& process) {
    std::ifstream status(fmt::format("/proc/{}/status", process.Id()));
    double kibibytes = 0;
    for (std::string word; status >> word;)
        if (word == "VmHWM:")
            status >> kibibytes;
    return kibibytes / 1024;
}

void GiveConsent(const std::string& dataFolder) {
    ReplaceFile(dataFolder + "/preferences.json", R"({"IsConfirm": 1, "Clear1": "1"})");
}

struct Launch {
    double seconds;
    double peakMiB;
};

Launch TimeUntil(const std::string& line, std::vector<std::string> command) {
    command.insert(command.begin(), {"env", "SDL_VIDEODRIVER=offscreen"});
    const Clock::time_point start = Clock::now();
    ChildProcess process(command);
    process.WaitFor(line);
    return {SecondsSince(start), PeakMiB(process)};
}

void StartToHomeScreen(benchmark::State& state) {
    const ScratchFolder data;
    GiveConsent(data.Path());
    const auto play = [&] {
        return TimeUntil("home screen shown", {ProgramFolder() + "/quillaban", "--data", data.Path()});
    };
    play();
    for (auto _ : state) {
        const Launch bare = TimeUntil("frame shown", {ProgramFolder() + "/bare-window"});
        const Launch game = play();
        state.SetIterationTime(game.seconds);
        state.counters = {{"ratio", game.seconds / bare.seconds},
                          {"bare_ms", bare.seconds * 1000},
                          {"MiB", game.peakMiB},
                          {"bare_MiB", bare.peakMiB}};
    }
    state.SetLabel("target: ratio 1.6, 130 MiB");
}
BENCHMARK(StartToHomeScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

/// An installed game that accepts any update, and a server that has 200 MB more.
struct LargeUpdate {
    LargeUpdate() {
        Release release;
        release.PutScript("Game/Main", "return {Start = function() print('updated') end}");
        release.Bundle("encodeLua/lua/Update").files["Assets/encodeLua/lua/Update/LuaGame.lua.bytes"] += R"(
            function LuaCNewUpdate.RequestUpdatePkgFile()
                print("updating")
                GameEntry.Event:Fire(nil, LuaEventArgs.New(LuaEventArgs.SureUpdate))
            end)";
        release.Publish(folder / "installed");

        std::string noise(10'000'000, '\0');
        std::ranges::generate(noise, std::minstd_rand());
        for (int i = 0; i < 20; ++i) {
            release.Bundle(fmt::format("Large{}", i)).files[fmt::format("noise{}.png", i)] = noise;
            urls.push_back(server.Url(fmt::format("/LuaTest/Quillaban/Large{}.dat", i)));
        }
        release.Publish(folder / "published", 2);
        server.ServeFolder("/LuaTest/Quillaban", folder / "published");
        ReplaceFile(folder / "settings.json", ToJson(ValueMap{{"gameDomain", server.Url()}}));
    }

    ScratchFolder folder;
    HttpServer server;
    std::vector<std::string> urls;
};

void Update200MB(benchmark::State& state) {
    static LargeUpdate update;
    for (auto _ : state) {
        const ScratchFolder data;
        std::vector<std::string> curl{"curl",         "--silent",  "--noproxy",        "*",
                                      "--output-dir", data.Path(), "--remote-name-all"};
        curl.insert(curl.end(), update.urls.begin(), update.urls.end());
        Clock::time_point start = Clock::now();
        RunProcess(curl);
        const double yardstick = SecondsSince(start);

        GiveConsent(data.Path());
        ChildProcess game({ProgramFolder() + "/quillaban", "--headless", "--data", data.Path(), "--content",
                           update.folder / "installed", "--settings", update.folder / "settings.json"});
        game.WaitFor("updating");
        const double before = PeakMiB(game);
        start = Clock::now();
        game.WaitFor("updated");
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        state.counters = {
            {"ratio", seconds / yardstick}, {"curl_ms", yardstick * 1000}, {"more_MiB", PeakMiB(game) - before}};
    }
    state.SetLabel("target: ratio 1.5, 16 MiB more");
}
BENCHMARK(Update200MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
