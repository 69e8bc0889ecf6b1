/*
 * Runs a level's countdown: StartCountdown sets the time, OnUpdate takes off each frame's time
 * while the game is playing, and OnTimeUp is called once the time is used up. The counter is
 * written only when the whole second changes.
 */
#include "minigames/TimedMiniGame.h"

#include <cmath>

#include "engine/core/Time.h"

namespace minigames {

using namespace engine;

void TimedMiniGame::StartCountdown(int seconds) {
    seconds = std::max(seconds, 0);
    remainingTime = static_cast<float>(seconds);
    // No shown second is negative, so the next display is written even if the number is the same
    // as before.
    visibleRemainingSeconds = -1;
    isCountingDown = seconds > 0;
    UpdateTimeDisplay(seconds);
}

void TimedMiniGame::OnUpdate() {
    if (!isCountingDown || !IsPlaying())
        return;
    remainingTime -= The<Time>().Delta();
    UpdateTimeDisplay(std::max(CeilToInt(remainingTime), 0));
    if (remainingTime <= 0) {
        // Stopped first, so that a countdown started from OnTimeUp keeps running.
        StopCountdown();
        OnTimeUp();
    }
}

double TimedMiniGame::SecondsToNextUpdate() const {
    const float scale = The<Time>().Scale();
    if (!isCountingDown || !IsPlaying() || !(scale > 0))
        return Never;
    if (remainingTime <= 0)
        return 0;
    // The count goes by the frames' scaled time, which a frame longer than the longest would cut short.
    const float toNextSecond = remainingTime - (std::ceil(remainingTime) - 1);
    // With 4.3 left, 4.3 - (5 - 1) = 0.3 until the counter changes; at scale 2 that takes 0.15
    // seconds.
    return std::min<double>(toNextSecond / scale, Time::LongestDelta);
}

void TimedMiniGame::UpdateTimeDisplay(int seconds) {
    if (std::exchange(visibleRemainingSeconds, seconds) == seconds)
        return;
    if (const Ref<UITimeCounter> counter = Counter())
        counter->SetTime(seconds);
}

Ref<UITimeCounter> TimedMiniGame::Counter() {
    if (!timeCouter)
        timeCouter = FindCounter();
    return timeCouter;
}

void TimedMiniGame::OnDestroy() {
    StopCountdown();
    MiniGame::OnDestroy();
}

}  // namespace minigames
