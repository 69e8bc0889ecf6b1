/*
 * Sets the game's network clients against local peers that flood them, never finish a message or
 * announce an enormous length. What matters is in the counters: growth of memory, CPU time, and
 * how long the connection or download lasts. Each benchmark therefore makes one long iteration a
 * run, with a loop of its own inside that paces itself by sleeping. The peers are a Python script,
 * a plain listening socket or the test HTTP server.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Bench.h"
#include "binding/LuaState.h"
#include "engine/core/Logger.h"
#include "services/Module.h"
#include "services/net/CClientSocket.h"
#include "services/net/HttpDownLoad.h"
#include "support/ChildProcess.h"
#include "support/HttpServer.h"
#include "support/ScratchFolder.h"

namespace {

using namespace engine;

// The first field, the total size, is read just to get past it. Dividing by 256 assumes pages of 4
// KiB: 25,600 pages are 100 MiB.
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
    // count and net are Lua globals, so C++ can read the count and the manager isn't collected
    // while it is connected. The server's first line of output is its port.
    lua->DoString(fmt::format(R"(
        count, net = 0, CNetManager.New()
        net:SetServerMessageCallback(function(message) count = count + message:ReadInt() message:ReadBytes() end)
        net:ConnectServer("ws://127.0.0.1:", "{}/flood/{}"))",
                              server.ReadLine(), Count));

    double early = 0;
    for (auto _ : state) {
        auto frame = std::chrono::steady_clock::now();
        // Ends when the script's count reaches 500,000; it has no time limit of its own.
        for (std::int64_t count = 0; count < Count; count = lua->Global("count").AsInteger()) {
            world.Step(bench::FrameTime);
            // Follows the memory until 100,000 messages are in, then stays. Buffers that fill up
            // at the start thus don't pass for growth.
            early = count < Count / 5 ? ResidentMiB() : early;
            // The deadline moves on from the previous deadline, not from now, so a late frame is
            // made up for and the average pace holds.
            std::this_thread::sleep_until(frame += std::chrono::microseconds(16'667));
        }
    }
    state.SetItemsProcessed(Count);
    state.counters["MiB_grown"] = ResidentMiB() - early;
    state.SetLabel("target: 50,000 a second, with flat memory");
}
// Real time, because the loop mostly sleeps: by CPU time the messages per second would come out
// far too high.
BENCHMARK(WebSocketMessagesIntoLua)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

/// A peer that sends 6-byte frames as fast as the client takes them, for 8 seconds; the argument is how many frames of
/// 16 ms pass between the events that the consumer takes (0: it takes none).
void RawSocketFlood(benchmark::State& state) {
    using namespace std::chrono_literals;
    Engine world;
    The<Logger>().printing = false;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, so the system chooses a free one; getsockname writes it back into
    // address for the client to use.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof(address);
    bind(listener, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    listen(listener, 1);

    const double before = ResidentMiB();
    double peak = before;
    std::int64_t taken = 0;
    for (auto _ : state) {
        services::CClientSocket client;
        // The system completes connections to a listening socket by itself, so one thread can
        // connect first and accept afterwards.
        client.ConnectServer("127.0.0.1", std::to_string(ntohs(address.sin_port)), AddressFamily::IPv4);
        const int peer = accept(listener, nullptr, nullptr);
        std::atomic<bool> done = false;
        std::jthread flood([&] {
            std::string frames;
            // Joins 10,000 frames into 60,000 bytes, so that one send carries many. The length 6
            // is needed because the literal contains zero bytes, at which the string would
            // otherwise end.
            for (int i = 0; i < 10'000; ++i)
                frames += std::string("\6\0\1\0\0\0", 6);
            // With MSG_NOSIGNAL a closed connection makes send fail and ends the loop; otherwise
            // SIGPIPE would end the process.
            while (!done && send(peer, frames.data(), frames.size(), MSG_NOSIGNAL) > 0) {
            }
        });
        const auto end = std::chrono::steady_clock::now() + 8s;
        for (int frame = 1; std::chrono::steady_clock::now() < end; ++frame) {
            // Testing for 0 first also avoids a division by zero. With 1, an event is taken in
            // every frame: at most 500 in 8 seconds of 16 ms frames.
            if (state.range(0) > 0 && frame % state.range(0) == 0)
                taken += client.GetSocketEvent().has_value();
            peak = std::max(peak, ResidentMiB());
            std::this_thread::sleep_for(16ms);
        }
        done = true;
        // Setting done is not enough, since send may be blocked on a full buffer. The shutdown
        // wakes it, so that the thread's join at the end of the iteration can finish.
        shutdown(peer, SHUT_RDWR);
        close(peer);
    }
    close(listener);
    state.counters["MiB_peak_grown"] = peak - before;
    state.counters["events_taken"] = static_cast<double>(taken);
    state.SetLabel("target: memory bounded by the backlog, whatever the peer sends");
}
BENCHMARK(RawSocketFlood)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

/// A peer that begins a message and continues it with empty frames for ever. Reports the CPU time until the connection
/// ends, or 10 seconds.
void WebSocketEmptyContinuations(benchmark::State& state) {
    using namespace std::chrono_literals;
    support::ChildProcess server({"/usr/bin/python3", support::SourceFile("tests/services/net/game_server.py")});
    const std::string port = server.ReadLine();
    Engine world;
    The<Logger>().printing = false;
    const auto lua = binding::LuaState::Create();
    services::BindNet(*lua);
    double cpu = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Either callback counts as the end, so the loop below needn't know whether the client
        // reports an error or a close.
        lua->DoString(fmt::format(R"(
            ended, net = false, CNetManager.New()
            net:SetErrorConnectCallback(function() ended = true end)
            net:SetCloseConnectCallback(function() ended = true end)
            net:ConnectServer("ws://127.0.0.1:", "{}/empty"))",
                                  port));
        // Covers all threads of this process, the client's among them, but not the server, which
        // is a process of its own.
        const double start = bench::CpuSeconds(getpid());
        const auto begun = std::chrono::steady_clock::now();
        while (!lua->Global("ended").AsBool() && std::chrono::steady_clock::now() - begun < 10s) {
            world.Step(bench::FrameTime);
            std::this_thread::sleep_for(16ms);
        }
        cpu = bench::CpuSeconds(getpid()) - start;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        // Comes after both figures are taken, so that closing down isn't part of them.
        lua->DoString("net:Destroy()");
    }
    state.counters["cpu_seconds"] = cpu;
    state.counters["seconds_to_end"] = seconds;
    state.SetLabel("target: the connection ends at once, with an error");
}
BENCHMARK(WebSocketEmptyContinuations)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

/// A server that announces 10^15 bytes and sends them as fast as they are taken, to a download that asked for no
/// length. Reports what the file held when the download ended, or after 8 seconds.
void DownloadOfAnAnnouncedPetabyte(benchmark::State& state) {
    using namespace std::chrono_literals;
    support::HttpServer server;
    // The body is 65,536 bytes, a tiny part of the length announced.
    server.On("/file", support::HttpReply{.body = std::string(1 << 16, 'x'), .announcedLength = 1'000'000'000'000'000});
    support::ScratchFolder scratch;
    Engine world;
    The<Logger>().printing = false;
    double written = 0;
    double seconds = 0;
    bool failed = false;
    for (auto _ : state) {
        services::HttpDownLoad download;
        download.SetDownloadExceptionCallBack([&failed] { failed = true; });
        const auto begun = std::chrono::steady_clock::now();
        // DownLoad may return before the transfer is over, so the loop below watches isStop and
        // gives up after 8 seconds. The engine is not stepped meanwhile.
        download.DownLoad(server.Url("/file"), scratch / "file", 0, 0, 0);
        while (!download.isStop && std::chrono::steady_clock::now() - begun < 8s)
            std::this_thread::sleep_for(10ms);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        // Called after the time is taken but before the file is measured and removed, so that the
        // download is finished with it.
        download.Clear();
        std::error_code ignored;
        written = static_cast<double>(std::filesystem::file_size(scratch / "file", ignored));
        std::filesystem::remove(scratch / "file", ignored);
    }
    state.counters["MB_written"] = written / 1e6;
    state.counters["seconds_to_end"] = seconds;
    // Shown as 1 if the exception callback ran, and as 0 if not.
    state.counters["error_reported"] = failed;
    state.SetLabel("target: an error at once, nothing written");
}
BENCHMARK(DownloadOfAnAnnouncedPetabyte)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
