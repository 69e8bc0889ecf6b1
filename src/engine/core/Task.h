#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

/// The moment of a frame at which a waiting routine is looked at again.
enum class Wait { Update, FixedStep, EndOfFrame, Signal };

namespace detail {

class RoutineRun;

/// What a suspended routine waits for.
struct Suspension {
    Wait moment = Wait::Update;
    double seconds = 0;
    bool unscaled = false;
    Ref<RoutineRun> other;
};

void Suspend(RoutineRun& run, std::coroutine_handle<> resumeAt, const Suspension& suspension);

struct TaskState {
    struct ReturnToCaller {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept { return caller; }
        void await_resume() const noexcept {}

        std::coroutine_handle<> caller;
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    ReturnToCaller final_suspend() const noexcept { return {caller}; }
    void unhandled_exception() { error = std::current_exception(); }

    RoutineRun* run = nullptr;
    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr error;
};

template <class T>
struct TaskResult : TaskState {
    void return_value(T value) { result = std::move(value); }
    std::optional<T> result;
};

template <>
struct TaskResult<void> : TaskState {
    void return_void() {}
};

/// What the waits below return.
struct [[nodiscard]] Pause {
    bool await_ready() const { return suspension.other.WasSet() && !suspension.other; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> waiter) const {
        Suspend(*waiter.promise().run, waiter, suspension);
    }
    void await_resume() const {}

    Suspension suspension;
};

}  // namespace detail

/// A coroutine on the main thread. It does nothing until it is awaited by another, which it then runs as a part of, or
/// started (`Component::StartRoutine`). Stopping the outermost destroys them all, locals included.
///
/// Take parameters by value, and never make a capturing lambda a coroutine.
template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskResult<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task() = default;
    Task(Task&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Task& operator=(Task other) noexcept {
        std::swap(_frame, other._frame);
        return *this;
    }
    ~Task() {
        if (_frame)
            _frame.destroy();
    }

    bool await_ready() const { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) {
        _frame.promise().run = caller.promise().run;
        _frame.promise().caller = caller;
        return _frame;
    }
    T await_resume() {
        if (_frame.promise().error)
            std::rethrow_exception(_frame.promise().error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*_frame.promise().result);
    }

private:
    friend class detail::RoutineRun;
    explicit Task(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

    std::coroutine_handle<promise_type> _frame;
};

/// A task without a result.
using Routine = Task<void>;

/// A started routine. Dropping the handle leaves the routine running; awaiting it waits for its end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(Ref<detail::RoutineRun> run) : _run(run) {}

    bool IsRunning() const { return static_cast<bool>(_run); }
    /// A routine that stops itself goes on until its next wait.
    void Stop() const;

    detail::Pause operator co_await() const { return {{.other = _run}}; }

private:
    Ref<detail::RoutineRun> _run;
};

/// Starts a routine that belongs to the engine and ends with it at the latest. Its first step runs at once.
RoutineHandle StartDetached(Routine routine);

/// The waits for time end after the updates of a later frame, never in the frame in which they began.
inline detail::Pause NextFrame() {
    return {};
}

inline detail::Pause Seconds(double seconds) {
    return {{.seconds = seconds}};
}

/// Whatever the time scale is.
inline detail::Pause RealSeconds(double seconds) {
    return {{.seconds = seconds, .unscaled = true}};
}

inline detail::Pause NextFixedStep() {
    return {{.moment = Wait::FixedStep}};
}

/// After the frame has been drawn, while its pixels can still be read.
inline detail::Pause EndOfFrame() {
    return {{.moment = Wait::EndOfFrame}};
}

}  // namespace engine
