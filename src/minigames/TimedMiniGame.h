#pragma once

#include "minigames/MiniGame.h"
#include "minigames/hud/Widgets.h"

namespace minigames {

/// A mini-game that is played against a countdown.
class TimedMiniGame : public MiniGame {
public:
    void OnUpdate() override;
    /// When the counter next shows another second, or the time is up.
    double SecondsToNextUpdate() const override;
    void OnDestroy() override;

    engine::Ref<UITimeCounter> timeCouter;

protected:
    /// Shows the time and begins to count. What no time at all means is for the game to say.
    void StartCountdown(int seconds);
    void StopCountdown() { isCountingDown = false; }
    void UpdateTimeDisplay(int seconds);
    /// Looks the counter up while it is missing.
    engine::Ref<UITimeCounter> Counter();

    void OnEnded() override { StopCountdown(); }
    virtual engine::Ref<UITimeCounter> FindCounter() const = 0;
    virtual void OnTimeUp() = 0;

private:
    float remainingTime = 0;
    int visibleRemainingSeconds = -1;
    bool isCountingDown = false;
};

}  // namespace minigames
