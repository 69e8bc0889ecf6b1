#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Promise.h"

namespace engine {

/// The one way from another thread to the scene: `work` runs at the start of the next frame, in the order posted.
/// It is dropped when the engine ends first. A `Ref` may travel with it, but is read only on the main thread.
void PostToMainThread(std::function<void()> work);

/// Whether work posted with `PostToMainThread` waits for the next frame.
bool HasPostedWork();
/// Has `wake` called whenever work is posted for the main thread, on the thread that posts it, so that a main loop
/// which waits for events wakes; null for none. `wake` may not post.
void SetMainThreadWaker(void (*wake)());

/// Runs `work` on the thread pool. The engine waits for running work when it ends, and drops what has not begun.
void PostToThreadPool(std::function<void()> work);
bool IsThreadPoolBusy();
/// Starts all of the pool's threads at once, which it otherwise starts as work comes. A new thread waits while a
/// library is being loaded on another, and a graphics driver takes long to load.
void StartThreadPool();

/// Runs `work` on the thread pool and resumes its waiters on the main thread, with its result or its exception.
template <class F>
auto RunInBackground(F work) {
    using Result = std::invoke_result_t<F&>;
    Promise<Result> promise;
    PostToThreadPool([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                PostToMainThread([promise] { promise.Resolve(); });
            } else {
                PostToMainThread([promise, result = work()]() mutable { promise.Resolve(std::move(result)); });
            }
        } catch (const std::exception&) {
            PostToMainThread([promise, error = std::current_exception()] { promise.Reject(error); });
        }
    });
    return promise;
}

/// The engine's end of `PostToMainThread`.
class MainQueue {
public:
    MainQueue();
    ~MainQueue();
    void Drain();
};

}  // namespace engine
