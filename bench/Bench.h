#pragma once

#include <cstddef>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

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

}  // namespace bench
