/*
 * Admits routines by checking once a frame: each holds a place in an ordered queue until it is
 * first and a turn is free.
 */
#include "framework/services/Turnstile.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace framework {

engine::Task<Turnstile::Turn> Turnstile::Enter(int limit, int priority) {
    // The set sorts upwards, so the priority is negated: 5 is stored as -5 and comes before 0. The
    // arrival number settles ties.
    const auto place = _queue.emplace(-std::int64_t{priority}, ++_arrivals).first;
    const engine::ScopeExit leave([this, place] { _queue.erase(place); });
    // Working counts the copies of the shared turn beyond the member's own. A limit below 1 counts
    // as 1, or nobody could ever pass.
    while (place != _queue.begin() || Working() >= std::max(limit, 1))
        co_await engine::NextFrame();
    co_return _turn;
}

}  // namespace framework
