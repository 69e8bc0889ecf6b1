#include <chrono>
#include <fstream>
#include <thread>

#include "Bench.h"
#include "binding/LuaState.h"
#include "engine/core/Logger.h"
#include "services/Module.h"
#include "support/ChildProcess.h"

namespace {

using namespace engine;

double ResidentMiB() {
    double total = 0;
    double residentPages = 0;
    std::ifstream("/proc/self/statm") >> total >> residentPages;
    return residentPages / 256;
}

/// At the game's own pace of 60 frames a second, since messages arrive between frames.
void WebSocketMessagesIntoLua(benchmark::State& state) {
    constexpr int Count = 500'000;
    support::ChildProcess server({"/usr/bin/python3", support::SourceFile("tests/services/net/game_server.py")});
    Engine world;
    The<Logger>().printing = false;
    const auto lua = binding::LuaState::Create();
    services::BindNet(*lua);
    lua->DoString(fmt::format(R"(
        count, net = 0, CNetManager.New()
        net:SetServerMessageCallback(function(message) count = count + message:ReadInt() message:ReadBytes() end)
        net:ConnectServer("ws://127.0.0.1:", "{}/flood/{}"))",
                              server.ReadLine(), Count));

    double early = 0;
    for (auto _ : state) {
        auto frame = std::chrono::steady_clock::now();
        for (std::int64_t count = 0; count < Count; count = lua->Global("count").AsInteger()) {
            world.Step(bench::FrameTime);
            early = count < Count / 5 ? ResidentMiB() : early;
            std::this_thread::sleep_until(frame += std::chrono::microseconds(16'667));
        }
    }
    state.SetItemsProcessed(Count);
    state.counters["MiB_grown"] = ResidentMiB() - early;
    state.SetLabel("target: 50,000 a second, with flat memory");
}
BENCHMARK(WebSocketMessagesIntoLua)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
