#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "Bench.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Logger.h"
#include "engine/core/Process.h"
#include "engine/crypto/Crypto.h"
#include "engine/render/Texture.h"
#include "framework/resources/ResourceCatalog.h"
#include "play/Release.h"
#include "support/ChildProcess.h"
#include "support/HttpServer.h"
#include "support/ScratchFolder.h"

namespace {

using namespace engine;
using namespace support;
using framework::ResourceCatalog;
using framework::ResourceEntry;
using framework::VersionList;
using Clock = std::chrono::steady_clock;
using bench::Desktop;
using bench::GiveConsent;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// A figure of the process's memory status, such as "VmHWM:", the peak resident size.
double StatusMiB(const ChildProcess& process, std::string_view field) {
    std::ifstream status(fmt::format("/proc/{}/status", process.Id()));
    double kibibytes = 0;
    for (std::string word; status >> word;)
        if (word == field)
            status >> kibibytes;
    return kibibytes / 1024;
}

double PeakMiB(const ChildProcess& process) {
    return StatusMiB(process, "VmHWM:");
}

std::string SizeOf(const benchmark::State& state) {
    return fmt::format("{}x{}", state.range(0), state.range(1));
}

/// A small program of the same window size on the same driver, in the other 2D runtime that Debian ships. It prints
/// "frame shown" once its first frame is on the screen.
bool WriteYardstick(const ScratchFolder& folder, const benchmark::State& state) {
    if (std::system("command -v love >/dev/null 2>&1") != 0)
        return false;
    ReplaceFile(folder / "conf.lua", fmt::format("function love.conf(t) t.window.width = {} t.window.height = {} end\n",
                                                 state.range(0), state.range(1)));
    ReplaceFile(folder / "main.lua", R"(
local a, b, drawn, told
function love.load() a = love.graphics.newImage("a.png") b = love.graphics.newImage("b.png") end
function love.update()
    if drawn and not told then
        told = true
        print("frame shown")
        io.stdout:flush()
    end
end
function love.draw()
    love.graphics.draw(a, 20, 20) love.graphics.draw(b, 300, 400) love.graphics.draw(a, 100, 700, 0, 0.5)
    love.graphics.print("Hello, world 12345", 40, 1000, 0, 2)
    drawn = true
end
)");
    for (const auto& [name, side] : {std::pair{"a.png", 256}, std::pair{"b.png", 128}}) {
        Texture picture(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.SetPixel(x, y,
                                 Color32(static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5), 128));
        ReplaceFile(folder / name, picture.EncodePng());
    }
    return true;
}

struct Launch {
    double seconds;
    double peakMiB;
};

Launch TimeUntil(const std::string& line, const std::vector<std::string>& command) {
    const Clock::time_point start = Clock::now();
    ChildProcess process(command);
    process.WaitFor(line);
    return {SecondsSince(start), PeakMiB(process)};
}

/// Until the home screen shows, beside a program that only opens a window and shows one frame, and beside the
/// yardstick's first frame when it is installed, in turns.
void StartToHomeScreen(benchmark::State& state) {
    const Desktop desktop;
    const ScratchFolder data;
    GiveConsent(data.Path());
    const ScratchFolder yardstick;
    const bool hasYardstick = WriteYardstick(yardstick, state);
    const auto play = [&] {
        return TimeUntil("home screen shown", desktop.Runs({ProgramFolder() + "/quillaban", "--data", data.Path(),
                                                            "--size", SizeOf(state)}));
    };
    play();
    for (auto _ : state) {
        const Launch bare =
            TimeUntil("frame shown", desktop.Runs({ProgramFolder() + "/bare-window", std::to_string(state.range(0)),
                                                   std::to_string(state.range(1))}));
        const Launch game = play();
        state.SetIterationTime(game.seconds);
        state.counters = {{"ratio", game.seconds / bare.seconds},
                          {"bare_ms", bare.seconds * 1000},
                          {"MiB", game.peakMiB},
                          {"bare_MiB", bare.peakMiB}};
        if (hasYardstick) {
            const Launch other =
                TimeUntil("frame shown", desktop.Runs({"sh", "-c", R"(cd "$0" && exec love .)", yardstick.Path()}));
            state.counters["love_ratio"] = game.seconds / other.seconds;
            state.counters["love_ms"] = other.seconds * 1000;
        }
    }
    state.SetLabel("target: ratio 1.6, 130 MiB");
}
BENCHMARK(StartToHomeScreen)
    ->Args({540, 1200})
    ->Args({1080, 2400})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

double ResidentMiB(const ChildProcess& process) {
    return StatusMiB(process, "VmRSS:");
}

struct Memory {
    double peakMiB;   ///< over the first five seconds
    double laterMiB;  ///< resident at ten
};

/// Without a reader of its output, so that nothing it prints can hold it up.
Memory MemoryOf(const Desktop& desktop, std::vector<std::string> command, const std::string& folder = ".") {
    command.insert(command.begin(), {"sh", "-c", R"(cd "$0" && shift && exec "$@" >/dev/null 2>&1)", folder, "sh"});
    const Clock::time_point start = Clock::now();
    const ChildProcess process(desktop.Runs(command));
    std::this_thread::sleep_until(start + std::chrono::seconds(5));
    const double peak = PeakMiB(process);
    std::this_thread::sleep_until(start + std::chrono::seconds(10));
    return {peak, ResidentMiB(process)};
}

/// The peak over the first five seconds on the home screen, and what is resident at ten, beside the yardstick's when
/// it is installed.
void MemoryOnTheHomeScreen(benchmark::State& state) {
    const Desktop desktop;
    const ScratchFolder data;
    GiveConsent(data.Path());
    const ScratchFolder yardstick;
    const bool hasYardstick = WriteYardstick(yardstick, state);
    for (auto _ : state) {
        const Memory game =
            MemoryOf(desktop, {ProgramFolder() + "/quillaban", "--data", data.Path(), "--size", SizeOf(state)});
        state.counters = {{"peak_MiB", game.peakMiB}, {"at_10s_MiB", game.laterMiB}};
        if (hasYardstick) {
            const Memory other = MemoryOf(desktop, {"love", "."}, yardstick.Path());
            state.counters["love_peak_MiB"] = other.peakMiB;
            state.counters["love_at_10s_MiB"] = other.laterMiB;
        }
    }
    state.SetLabel("target: a peak no higher than love's, and flat after it");
}
BENCHMARK(MemoryOnTheHomeScreen)
    ->Args({540, 1200})
    ->Args({1080, 2400})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

/// The main thread's context switches so far, which are its wake-ups and, in a frame that draws, its waits for the
/// rasteriser; and the process's CPU seconds.
struct Activity {
    double switches = 0;
    double cpuSeconds = 0;
};

Activity ActivityOf(const ChildProcess& process) {
    Activity activity;
    std::ifstream status(fmt::format("/proc/{}/status", process.Id()));
    for (std::string word; status >> word;)
        if (word == "voluntary_ctxt_switches:" || word == "nonvoluntary_ctxt_switches:") {
            double count = 0;
            status >> count;
            activity.switches += count;
        }
    activity.cpuSeconds = bench::CpuSeconds(process.Id());
    return activity;
}

/// How often a screen at rest wakes the game, and what it costs, in a window on a desktop of its own: the consent
/// screen, where nothing moves, and the home screen, whose emblem swings for good.
void ScreenAtRest(benchmark::State& state) {
    const bool home = state.range(0) == 1;
    const Desktop desktop;
    const ScratchFolder data;
    if (home)
        GiveConsent(data.Path());
    for (auto _ : state) {
        // Without a reader of its output, so that nothing it prints can hold it up.
        const ChildProcess game(desktop.Runs({"sh", "-c", R"(exec "$0" --data "$1" --size 540x1200 >/dev/null 2>&1)",
                                              ProgramFolder() + "/quillaban", data.Path()}));
        std::this_thread::sleep_for(std::chrono::seconds(5));  // the start, and the first form's animations
        const Activity before = ActivityOf(game);
        constexpr double Seconds = 10;
        std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
        const Activity after = ActivityOf(game);
        state.counters = {{"switches_per_s", (after.switches - before.switches) / Seconds},
                          {"cores", (after.cpuSeconds - before.cpuSeconds) / Seconds}};
    }
    state.SetLabel(home ? "home screen; target: a tenth of 2.1 cores" : "consent screen; target: no switches");
}
BENCHMARK(ScreenAtRest)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

/// A data folder as an update leaves it: the signed list, and every file of the published release.
struct UpdatedFolder {
    UpdatedFolder() {
        Release release;
        release.Publish(folder / "installed");
        release.PutScript("Game/Main", "return {}");
        release.Publish(folder / "data", 2);
        const std::string text = ReadFile(folder / ("data/" + std::string(VersionList::FileName)));
        const Engine world;
        ResourceCatalog(folder / "installed", folder / "data", FromBase64(Release::PublicKey()))
            .TakeList(text);  // and the record that goes with it
        for (const ResourceEntry& entry : VersionList::Parse(text).resources)
            if (entry.assets.empty() && entry.group != ResourceEntry::ManagedGroup)  // the start-up bundles
                startUp.push_back(entry.FileName());
    }

    ScratchFolder folder;
    std::vector<std::string> startUp;
};

/// What the start spends in finding and reading its start-up bundles, all of them in the data folder: as before the
/// signing (the copy there taken for what it was), with each copy hashed and then read, and with the list's SHA-256
/// compared with the bytes as they are read. The stored list is read and verified in the last two.
void FindingTheStartUpBundles(benchmark::State& state) {
    enum Way { Unchecked, HashedThenRead, CheckedAsRead };
    static UpdatedFolder updated;
    const auto way = static_cast<Way>(state.range(0));
    Engine world;
    The<Logger>().printing = false;
    std::int64_t bytes = 0;
    for (const std::string& name : updated.startUp)
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(updated.folder / ("data/" + name)));
    for (auto _ : state) {
        ResourceCatalog catalog(updated.folder / "installed", updated.folder / "data",
                                way == Unchecked ? "" : FromBase64(Release::PublicKey()));
        for (const std::string& name : updated.startUp) {
            const std::string downloaded = updated.folder / ("data/" + name);
            if (way == Unchecked) {
                benchmark::DoNotOptimize(ReadFile(catalog.NewestCopy(name)));
            } else if (way == HashedThenRead) {
                if (Sha256(ReadFile(downloaded)) != catalog.NamedEntry(name)->sha256)
                    state.SkipWithError("The bundle is not the one that the list names");
                benchmark::DoNotOptimize(ReadFile(downloaded));
            } else if (Sha256(ReadFile(downloaded)) != catalog.NamedEntry(name)->sha256) {
                state.SkipWithError("The bundle is not the one that the list names");
            }
        }
    }
    state.counters = {{"bundles", static_cast<double>(updated.startUp.size())}, {"KiB", bytes / 1024.0}};
    const char* labels[] = {"as before: taken unchecked", "verified, hashed, then read", "verified, checked as read"};
    state.SetLabel(labels[way]);
}
BENCHMARK(FindingTheStartUpBundles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// Of that, the stored list: read and parsed, as the version check did twice before and does once now, and verified.
void ReadingTheStoredList(benchmark::State& state) {
    static UpdatedFolder updated;
    const std::string path = updated.folder / ("data/" + std::string(VersionList::FileName));
    const std::string publicKey = FromBase64(Release::PublicKey());
    for (auto _ : state) {
        const VersionList list = VersionList::Parse(ReadFile(path));
        if (state.range(0) == 1 && !list.IsSignedBy(publicKey))
            state.SkipWithError("The list is not signed");
    }
    state.counters = {{"KiB", static_cast<double>(std::filesystem::file_size(path)) / 1024}};
    state.SetLabel(state.range(0) == 1 ? "parsed and verified" : "parsed");
}
BENCHMARK(ReadingTheStoredList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
