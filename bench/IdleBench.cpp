// The home screen at rest, as the player's device pays for it: the whole process of the game in a window on a desktop
// of its own, with the software rasteriser's threads standing in for a phone's GPU, and the desktop's own work.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "Bench.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace {

using namespace engine;
using namespace support;
using Clock = std::chrono::steady_clock;
using bench::CpuSeconds;

struct Cost {
    double game;     ///< cores
    double desktop;  ///< the X server's cores
};

/// What the program costs once it has shown the home screen and let it settle.
Cost AtRest(const std::string& program, const std::string& size) {
    const bench::Desktop desktop;
    const ScratchFolder data;
    bench::GiveConsent(data.Path());
    ChildProcess game(desktop.Runs({program, "--data", data.Path(), "--size", size}));
    game.WaitFor("home screen shown");
    std::this_thread::sleep_for(std::chrono::seconds(2));

    constexpr std::chrono::seconds Span(4);
    const double gameBefore = CpuSeconds(game.Id());
    const double desktopBefore = CpuSeconds(desktop.Id());
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(Span);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {(CpuSeconds(game.Id()) - gameBefore) / seconds, (CpuSeconds(desktop.Id()) - desktopBefore) / seconds};
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// Beside an earlier build when `EARLIER_QUILLABAN` names its program, in turns, so that both see the same load.
void HomeScreenAtRest(benchmark::State& state) {
    const std::string size = fmt::format("{}x{}", state.range(0), state.range(1));
    const char* earlier = std::getenv("EARLIER_QUILLABAN");
    constexpr int Runs = 3;
    std::vector<double> game;
    std::vector<double> desktop;
    std::vector<double> earlierGame;
    std::vector<double> earlierDesktop;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            if (earlier && *earlier) {
                const Cost cost = AtRest(earlier, size);
                earlierGame.push_back(cost.game);
                earlierDesktop.push_back(cost.desktop);
            }
            const Cost cost = AtRest(ProgramFolder() + "/quillaban", size);
            game.push_back(cost.game);
            desktop.push_back(cost.desktop);
        }
    }
    state.counters = {{"cores", Median(game)}, {"desktop_cores", Median(desktop)}};
    if (!earlierGame.empty()) {
        state.counters["earlier_cores"] = Median(earlierGame);
        state.counters["earlier_desktop_cores"] = Median(earlierDesktop);
        state.counters["ratio"] = Median(game) / Median(earlierGame);
    }
    state.SetLabel("target: a tenth of whole frames (1.7 to 2.1 cores at 540x1200, 5.9 to 6.1 at 1080x2400)");
}
BENCHMARK(HomeScreenAtRest)
    ->Args({540, 1200})
    ->Args({1080, 2400})
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond);

}  // namespace
