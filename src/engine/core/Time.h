#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

/// The game's clocks, in seconds. They advance once a frame.
class Time {
public:
    static constexpr float FixedDelta = 0.02f;
    /// Scaled time skips the rest of a longer frame, so that a stall does not make the game leap.
    static constexpr float LongestDelta = 1.0f / 3;

    float Delta() const { return _delta; }
    float UnscaledDelta() const { return _unscaledDelta; }
    double Now() const { return _now; }
    double UnscaledNow() const { return _unscaledNow; }
    std::int64_t Frame() const { return _frame; }
    /// The part of this frame's time that goes to what began in frame `begun` (its `Frame()` then). A frame that
    /// passes a sleep passes it to what was already going: what begins during it, once the sleep is over, takes its
    /// first step in the next frame, and so starts at its beginning.
    float DeltaFor(std::int64_t begun, bool unscaled = false) const {
        if (_idle && begun == _frame)
            return 0;
        return unscaled ? _unscaledDelta : _delta;
    }

    float Scale() const { return _scale; }
    /// From 0 to 100; it takes effect with the next frame.
    void SetScale(float scale) { _scale = scale > 100 ? 100 : scale > 0 ? scale : 0; }

    /// The date and time of day. Tests put their own in its place.
    std::function<std::chrono::system_clock::time_point()> wallClock = std::chrono::system_clock::now;

private:
    friend class Engine;

    /// `idle`: the seconds passed while nothing was due.
    void Advance(float seconds, bool idle) {
        _unscaledDelta = seconds;
        _delta = (seconds < LongestDelta ? seconds : LongestDelta) * _scale;
        _unscaledNow += _unscaledDelta;
        // A wait in which nothing was due is no stall: what waits on the scaled clock has to see all of it.
        _now += idle ? seconds * _scale : _delta;
        _idle = idle;
        ++_frame;
    }

    float _delta = 0;
    float _unscaledDelta = 0;
    float _scale = 1;
    double _now = 0;
    double _unscaledNow = 0;
    std::int64_t _frame = 0;
    bool _idle = false;
};

}  // namespace engine
