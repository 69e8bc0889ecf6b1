#include "engine/core/Threads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

using Work = std::function<void()>;

// Outside the engine, because a thread may post while the engine is coming or going.
struct Inbox {
    std::mutex mutex;
    std::vector<Work> work;
    bool open = false;
    void (*wake)() = nullptr;
};
constinit Inbox inbox;

std::vector<Work> TakeInbox(bool open) {
    const std::scoped_lock lock(inbox.mutex);
    inbox.open = open;
    return std::exchange(inbox.work, {});
}

class ThreadPool {
public:
    void Post(Work work) {
        const std::scoped_lock lock(_mutex);
        _queue.push_back(std::move(work));
        if (_queue.size() > _idle && _threads.size() < MaxThreads)
            _threads.emplace_back([this](const std::stop_token& stop) { Serve(stop); });
        _wake.notify_one();
    }

    void Start() {
        const std::scoped_lock lock(_mutex);
        while (_threads.size() < MaxThreads)
            _threads.emplace_back([this](const std::stop_token& stop) { Serve(stop); });
    }

    bool IsBusy() {
        const std::scoped_lock lock(_mutex);
        return !_queue.empty() || _idle < _threads.size();
    }

private:
    static constexpr std::size_t MaxThreads = 4;

    void Serve(const std::stop_token& stop) {
        while (const Work work = Next(stop))
            Guarded(nullptr, work);
    }

    Work Next(const std::stop_token& stop) {
        std::unique_lock lock(_mutex);
        ++_idle;
        _wake.wait(lock, stop, [this] { return !_queue.empty(); });
        --_idle;
        if (stop.stop_requested())
            return {};
        Work work = std::move(_queue.front());
        _queue.pop_front();
        return work;
    }

    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::deque<Work> _queue;
    std::size_t _idle = 0;
    std::vector<std::jthread> _threads;  // last, so that they are joined first
};

}  // namespace

void PostToMainThread(Work work) {
    const std::scoped_lock lock(inbox.mutex);
    if (!inbox.open)
        return;
    inbox.work.push_back(std::move(work));
    if (inbox.wake)
        inbox.wake();
}

bool HasPostedWork() {
    const std::scoped_lock lock(inbox.mutex);
    return !inbox.work.empty();
}

void SetMainThreadWaker(void (*wake)()) {
    const std::scoped_lock lock(inbox.mutex);
    inbox.wake = wake;
}

void PostToThreadPool(Work work) {
    The<ThreadPool>().Post(std::move(work));
}

bool IsThreadPoolBusy() {
    return The<ThreadPool>().IsBusy();
}

void StartThreadPool() {
    The<ThreadPool>().Start();
}

MainQueue::MainQueue() {
    TakeInbox(true);
}

MainQueue::~MainQueue() {
    TakeInbox(false);
}

void MainQueue::Drain() {
    for (const Work& work : TakeInbox(true))
        Guarded(nullptr, work);
}

}  // namespace engine
