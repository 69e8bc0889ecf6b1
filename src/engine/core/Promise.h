#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Task.h"

namespace engine {
namespace detail {

/// Who waits for a promise, and whether it has been kept.
struct PromiseState {
    void AddWaiter(RoutineRun& run, std::coroutine_handle<> resumeAt);
    void Settle();

    std::vector<Ref<RoutineRun>> waiters;
    std::exception_ptr error;
    bool settled = false;
};

}  // namespace detail

/// A result that a callback delivers later and that routines can await. Copies share the result, and only the first
/// `Resolve` or `Reject` counts. It is settled on the main thread, where its waiters resume at once.
template <class T = void>
class Promise {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    bool IsSettled() const { return _state->settled; }

    void Resolve(Stored result = {}) const {
        if (IsSettled())
            return;
        _state->result = std::move(result);
        _state->Settle();
    }

    void Reject(const std::exception_ptr& error) const {
        if (IsSettled())
            return;
        _state->error = error;
        _state->Settle();
    }

    bool await_ready() const { return IsSettled(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> waiter) const {
        _state->AddWaiter(*waiter.promise().run, waiter);
    }
    T await_resume() const {
        if (_state->error)
            std::rethrow_exception(_state->error);
        if constexpr (!std::is_void_v<T>)
            return *_state->result;
    }

private:
    struct State : detail::PromiseState {
        std::optional<Stored> result;
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
