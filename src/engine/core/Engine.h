#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Value.h"

namespace engine {

/// Where and how this run takes place.
struct Environment {
    std::string contentFolder;  ///< packed content, only read
    std::string dataFolder;
    ValueMap settings;
    bool headless = true;
    int width = 540;  ///< the window's size at the start, in pixels
    int height = 1200;

    std::string PersistentFolder() const { return dataFolder + "/persistent"; }
};

/// Seconds that a wait lasts which only the player, the window or another thread can end.
inline constexpr double Never = std::numeric_limits<double>::infinity();

/// The places in a frame where the engine's own systems do their work. See `Engine::Step` for their order.
enum class Phase { Input, Physics, Tweens, Animation, Layout, Draw, Present };

/// One running world: it steps the frames and keeps all class-wide state. There is one at a time.
class Engine {
public:
    explicit Engine(Environment environment = {});
    /// Tells the components that the application quits, then destroys the scene, then the class-wide state.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() { return *_current; }
    static bool IsRunning() { return _current != nullptr; }
    static bool OnMainThread();

    /// The one `T` of this world, made on first use. Each ends before those that were made before it.
    template <class T>
    T& Get() {
        if (T* existing = Find<T>()) [[likely]]
            return *existing;
        if constexpr (requires { new T(); })
            return Provide<T>(std::make_shared<T>());
        else
            throw Error("No {} has been provided", ClassName(typeid(T)));
    }

    /// The one `T`, if it has been made.
    template <class T>
    T* Find() const {
        const std::size_t slot = SlotOf<T>();
        return slot < _states.size() ? static_cast<T*>(_states[slot]) : nullptr;
    }

    /// Puts an implementation behind a seam, in place of any earlier one.
    template <class T>
    T& Provide(std::type_identity_t<std::shared_ptr<T>> state) {
        return *static_cast<T*>(Keep(SlotOf<T>(), std::move(state)));
    }

    Event<>& At(Phase phase) { return _phases[static_cast<std::size_t>(phase)]; }

    /// Runs one frame that comes `seconds` after the last. `idleSeconds` of them passed while nothing was due: they
    /// pass first, in a frame of their own that sees no input and no posted work, so that what waited for them ends on
    /// time. Only then does `takeWhatWoke` hand over what ended the wait (the desktop's events, which may pause the
    /// game or change its focus), and the frame that follows takes the input and the posted work: whatever the player,
    /// the desktop or another thread starts now takes a frame's time as its first step.
    void Step(float seconds, float idleSeconds = 0, const std::function<void()>& takeWhatWoke = {});

    /// Seconds of the unscaled clock from now until a frame has something to do: 0 while anything works every frame
    /// or may change what is shown, else the time of the earliest wait that ends, else `Never`. Input and work posted
    /// from other threads make it 0 again. It asks the scene's updates, the routines, and whatever `WhenDue` lists.
    double SecondsToNextFrame();
    /// Adds a system that works in one of the phases: `due` answers as `SecondsToNextFrame` does, for that system.
    void WhenDue(std::function<double()> due) { _dues.push_back(std::move(due)); }

    /// Asks the main loop to end after this frame.
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    void SetPaused(bool paused);
    void SetFocused(bool focused);

private:
    struct Kept {
        std::size_t slot;
        std::shared_ptr<void> state;
    };

    /// A frame; an `idle` one, of the seconds in which nothing was due, leaves the input and the posted work to the
    /// next.
    void RunFrame(float seconds, bool idle);
    static std::size_t NextSlot();
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }
    void* Keep(std::size_t slot, std::shared_ptr<void> state);

    static inline Engine* _current = nullptr;
    std::vector<void*> _states;
    std::vector<Kept> _kept;
    std::array<Event<>, static_cast<std::size_t>(Phase::Present) + 1> _phases;
    std::vector<std::function<double()>> _dues;
    float _fixedBacklog = 0;
    bool _quitRequested = false;
    bool _paused = false;
    bool _focused = true;
};

/// The running world's one `T`: `The<Time>().Delta()`. A class keeps its class-wide state in a record reached so.
template <class T>
T& The() {
    return Engine::Current().Get<T>();
}

}  // namespace engine
