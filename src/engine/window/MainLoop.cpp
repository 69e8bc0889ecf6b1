#include "engine/window/MainLoop.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Threads.h"
#include "engine/net/Web.h"
#include "engine/render/Gpu.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::duration<float> FrameTime(1.0f / 60);

/// Turns SIGINT and SIGTERM into a request while it lives, and wakes the main thread for it. A second signal ends a
/// run that is stuck.
class QuitSignals {
public:
    QuitSignals() {
        _raised = false;
        // A signal handler may only write to a pipe: a thread of ours reads it, and may do what waking needs.
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == 0) {
            _reading = ends[0];
            _writing = ends[1];
            _watcher = std::jthread([reading = _reading] {
                for (char byte = 0; read(reading, &byte, 1) == 1;)
                    PostToMainThread([] {});
            });
        }
        struct sigaction action {};
        action.sa_handler = [](int) {
            const int saved = errno;
            _raised = true;
            if (const int writing = _writing; writing >= 0) [[maybe_unused]]
                const ssize_t written = write(writing, "!", 1);
            errno = saved;
        };
        action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
        sigaction(SIGINT, &action, &_interrupt);
        sigaction(SIGTERM, &action, &_terminate);
    }
    ~QuitSignals() {
        sigaction(SIGINT, &_interrupt, nullptr);
        sigaction(SIGTERM, &_terminate, nullptr);
        if (const int writing = _writing.exchange(-1); writing >= 0)
            close(writing);  // which ends the watcher's read
        if (_watcher.joinable())
            _watcher.join();
        if (_reading >= 0)
            close(_reading);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool Raised() const { return _raised; }

private:
    static inline std::atomic<bool> _raised;
    static inline std::atomic<int> _writing = -1;
    int _reading = -1;
    std::jthread _watcher;
    struct sigaction _interrupt {};
    struct sigaction _terminate {};
};

/// Keeps to 60 frames a second where the display does not already, and sleeps while the engine has nothing to do.
class Pacer {
public:
    /// Whether the next frames are still those of the start, which are not waited for.
    bool Hurried() const { return _hurriedFrames > 0; }

    /// Sleeps until the next frame is due, and tells the seconds since the last. Once a frame has passed, a `window`
    /// that is given waits on for `idle` seconds (which may be `Never`), unless the player, the desktop or another
    /// thread does something first; `Idled` then tells how long that was.
    float Wait(Window* window = nullptr, double idle = 0) {
        _idled = 0;
        if (_hurriedFrames > 0) {
            --_hurriedFrames;
        } else {
            const Clock::time_point asked = Clock::now();
            if (window && idle > 0 && asked + std::chrono::duration<double>(std::min(idle, 1e9)) > _due) {
                window->WaitForEvent(idle);
                _idled = std::max(std::chrono::duration<float>(Clock::now() - std::max(asked, _due)).count(), 0.0f);
            }
            std::this_thread::sleep_until(_due);  // an event is handled in the frame it would have been at 60 a second
        }
        const Clock::time_point now = Clock::now();
        const auto step = std::chrono::duration_cast<Clock::duration>(FrameTime);
        _due = std::clamp(_due + step, now + step / 2, now + step);  // a late frame is not made up for by a burst
        const std::optional<Clock::time_point> last = std::exchange(_last, now);
        return last ? std::chrono::duration<float>(now - *last).count() : FrameTime.count();
    }

    /// The seconds of the last `Wait` beyond a frame's.
    float Idled() const { return _idled; }

private:
    /// A game's start is a chain of steps that each wait for the next frame, and that nobody wants to watch.
    int _hurriedFrames = 16;
    Clock::time_point _due = Clock::now();
    std::optional<Clock::time_point> _last;
    float _idled = 0;
};

/// Lets other threads end the window's waits while it lives.
class Waking {
public:
    Waking() { SetMainThreadWaker(&Window::Wake); }
    ~Waking() { SetMainThreadWaker(nullptr); }
    Waking(const Waking&) = delete;
    Waking& operator=(const Waking&) = delete;
};

}  // namespace

void RunMainLoop(long long frames, const std::string& screenshotPath, std::future<void> driverLoading) {
    Engine& engine = Engine::Current();
    const QuitSignals signals;
    Pacer pacer;
    long long frame = 0;
    const auto goesOn = [&] { return (frames <= 0 || frame < frames) && !engine.QuitRequested() && !signals.Raised(); };
    const auto stillLoading = [&] {
        return driverLoading.valid() && driverLoading.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    };
    const auto waitForThreadPool = [] {
        while (IsThreadPoolBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    };

    std::shared_ptr<Window> window;
    if (!The<Environment>().headless) {
        // The first frame's own work needs no window, so it is done while the driver loads, and so is what its
        // textures need before they are uploaded. The frames of the start that follow are stepped meanwhile too, unseen
        // as they would have been, once the textures are ready: until then the scene has to stay as it is.
        const bool early = goesOn();
        if (early) {
            engine.Step(pacer.Wait());
            Gpu::PrepareUploads(The<Renderer>().Record());
            ++frame;
            waitForThreadPool();
            while (goesOn() && pacer.Hurried() && stillLoading()) {
                engine.Step(pacer.Wait());
                ++frame;
            }
        }
        // Opening the window may start other programs, whose child process would take over every lock that a thread
        // of ours holds at that moment and could wait for one of them for good: none is left running.
        if (driverLoading.valid())
            driverLoading.wait();
        waitForThreadPool();
        window = std::make_shared<Window>();
        engine.Provide<GlContext>(window);
        if (Gpu* offscreen = engine.Find<Gpu>()) {  // somebody read pixels in those frames
            offscreen->Abandon();
            engine.Provide<Gpu>(std::make_shared<Gpu>());
        }
        if (early)
            window->Present();
    } else if (driverLoading.valid()) {
        driverLoading.wait();
    }

    // A run of a given number of frames takes them at the same pace whatever they show.
    const std::optional<Waking> waking = window && frames <= 0 ? std::make_optional<Waking>() : std::nullopt;
    for (; goesOn(); ++frame) {
        if (!window) {
            engine.Step(FrameTime.count());
            if (IsWebBusy() || IsThreadPoolBusy())  // or all the frames would be over before the answer came
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const float seconds = pacer.Wait(waking ? window.get() : nullptr, waking ? engine.SecondsToNextFrame() : 0);
        engine.Step(seconds, pacer.Idled(), [&window] { window->PumpEvents(); });
        window->Present();
    }
    if (!screenshotPath.empty())
        ReplaceFile(screenshotPath, The<Renderer>().Capture()->EncodePng());
}

}  // namespace engine
