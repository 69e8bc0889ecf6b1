#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "engine/core/Task.h"

namespace framework {

/// Lets a limited number of routines work at once. The others wait: by priority, and then in the order of arrival.
class Turnstile {
public:
    /// The routine works for as long as it holds this.
    using Turn = std::shared_ptr<const void>;

    /// Passes at once when fewer than `limit` are working and nobody waits ahead.
    engine::Task<Turn> Enter(int limit, int priority = 0);

    int Working() const { return static_cast<int>(_turn.use_count()) - 1; }
    int Waiting() const { return static_cast<int>(_queue.size()); }

private:
    Turn _turn = std::make_shared<char>();
    std::set<std::pair<std::int64_t, std::int64_t>> _queue;
    std::int64_t _arrivals = 0;
};

}  // namespace framework
