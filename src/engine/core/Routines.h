#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

/// Keeps the started routines and resumes them when their waits are over, oldest first.
class Routines {
public:
    Routines();
    ~Routines();

    /// Runs the first step at once. `owner` names the routine in the log; stopping it is the owner's task.
    RoutineHandle Start(Routine routine, Ref<Object> owner);
    void StopAll();
    std::size_t RunningCount() const;
    /// Seconds of the unscaled clock until a routine may go on: 0 for one that waits for a frame, a fixed step or the
    /// frame's end, `Never` when all wait for signals or there are none.
    double SecondsToNextResume() const;

private:
    friend class Engine;
    friend class detail::RoutineRun;

    void Resume(Wait moment);
    void ReleaseEnded();

    std::vector<std::unique_ptr<detail::RoutineRun>> _runs;
    /// Counts the passes, so that a wait which begins during one is left for the next.
    std::uint64_t _pass = 0;
    /// Whether a pass could find anything, for each moment but `Signal`.
    std::array<bool, 3> _awaited{};
    bool _anyEnded = false;
};

}  // namespace engine
