/*
 * Keeps keys in the order of time and draws a cubic Hermite curve between neighbours; `Linear` and
 * `Read` both fill it through the sorting constructor, since the search in `Evaluate` needs that
 * order.
 */
#include "engine/tween/Curve.h"

#include "engine/scene/Fields.h"

namespace engine {

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
    std::ranges::stable_sort(_keys, {}, &Key::time);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // Equal times would divide by zero.
    const float slope = startTime == endTime ? 0 : (endValue - startValue) / (endTime - startTime);
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

void Curve::Read(const Value& json, FieldReader& reader) {
    std::vector<std::vector<float>> rows;
    ReadField(rows, json, reader);
    std::vector<Key> keys;
    for (const std::vector<float>& row : rows) {
        if (row.size() < 2 || row.size() > 4)
            throw Error("a key is a time, a value and up to two slopes");
        const bool sloped = row.size() > 2;
        // With three numbers the last one is both slopes.
        keys.push_back({row[0], row[1], sloped ? row[2] : 0, sloped ? row.back() : 0});
    }
    *this = Curve(std::move(keys));
}

float Curve::Evaluate(float time) const {
    if (_keys.empty())
        return 0;
    // The first key strictly later, so of keys at one time the last counts, and `span` is never 0.
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::time);
    if (next == _keys.begin())
        return next->value;
    const Key& from = *(next - 1);
    if (next == _keys.end())
        return from.value;

    const float span = next->time - from.time;
    const float t = (time - from.time) / span;
    // Keys (0, 0) and (2, 4) with slopes of 2 give, at 0.5, a blend of 0.625 and a bend of 0.375:
    // 1, as on a straight line.
    const float bend = t * (1 - t) * span * ((1 - t) * from.outSlope - t * next->inSlope);
    return Lerp(from.value, next->value, t * t * (3 - 2 * t)) + bend;
}

}  // namespace engine
