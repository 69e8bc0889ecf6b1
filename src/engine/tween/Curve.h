#pragma once

#include <vector>

namespace engine {

class FieldReader;
class Value;

/// A value over time, drawn smoothly through keys. As a field it is a list of `[time, value]`, `[time, value, slope]`
/// or `[time, value, inSlope, outSlope]`; a slope that is left out is 0.
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inSlope = 0;
        float outSlope = 0;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);

    void Read(const Value& json, FieldReader& reader);

    /// In the order of their times.
    const std::vector<Key>& Keys() const { return _keys; }
    /// Before the first key and after the last the curve is flat. Without keys it is 0.
    float Evaluate(float time) const;

private:
    std::vector<Key> _keys;
};

}  // namespace engine
