#include "minigames/TimedMiniGame.h"

#include "engine/core/Time.h"

namespace minigames {

using namespace engine;

void TimedMiniGame::StartCountdown(int seconds) {
    seconds = std::max(seconds, 0);
    _remainingTime = static_cast<float>(seconds);
    _visibleRemainingSeconds = -1;
    _isCountingDown = seconds > 0;
    UpdateTimeDisplay(seconds);
}

void TimedMiniGame::OnUpdate() {
    if (!_isCountingDown || !IsPlaying())
        return;
    _remainingTime -= The<Time>().Delta();
    UpdateTimeDisplay(std::max(CeilToInt(_remainingTime), 0));
    if (_remainingTime <= 0) {
        StopCountdown();
        OnTimeUp();
    }
}

void TimedMiniGame::UpdateTimeDisplay(int seconds) {
    if (std::exchange(_visibleRemainingSeconds, seconds) == seconds)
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
