#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "support/ChildProcess.h"

/// Every benchmark prints its target beside its figures, with `state.SetLabel("target: ...")`.
namespace bench {

inline constexpr float FrameTime = 1.0f / 60;

/// How often this thread has called `operator new`.
std::size_t Allocations();

/// Makes all that the build has packed from content/ loadable in the running engine.
void MountContent();

/// Times the frames of the running engine after a few to settle, and reports the allocations a frame.
void MeasureFrames(benchmark::State& state);

/// The seconds of CPU that a process and all its threads have had so far.
double CpuSeconds(int process);

/// Makes a data folder's player one who has consented, so that the game goes on to the home screen.
void GiveConsent(const std::string& dataFolder);

/// A desktop of its own, with room for the largest phone, where windows open as they would on the player's.
class Desktop {
public:
    Desktop();

    /// The command, with its window on this desktop.
    std::vector<std::string> Runs(std::vector<std::string> command) const;
    /// Makes the windows that this process opens from now on open here.
    void Host() const;
    /// The desktop's own process, whose CPU is part of what a window costs.
    int Id() const { return _server.Id(); }

private:
    support::ChildProcess _server;
    std::string _display;
};

}  // namespace bench
