/*
 * Turns the JSON of a clip into timelines and events, and answers what a clip looks like at a
 * given time. Reading checks that times are not negative, keeps keys and events in the order of
 * their times and stretches the duration over all of them. The lookups rely on that order and on
 * each timeline having at least one key.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {
namespace {

using Property = Timeline::Property;

/// Keys and events are both `[time, something]` or `[time, something, more]`.
const ValueList& ReadTimed(const Value& json, float& time, FieldReader& reader) {
    // The result refers into `json`, so it is good only as long as `json` lives.
    const ValueList& parts = json.AsList();
    if (parts.size() < 2 || parts.size() > 3)
        throw Error("expected a time and one or two more entries");
    ReadField(time, parts[0], reader);
    if (time < 0)
        throw Error("a time cannot be negative");
    return parts;
}

Timeline::Key ReadKey(Property property, const Value& json, FieldReader& reader) {
    Timeline::Key key;
    const ValueList& parts = ReadTimed(json, key.time, reader);
    // The property decides which part of the key is filled: a sprite name, all four numbers for a
    // colour, x and y for a pair, or x alone for the rest.
    if (property == Property::Sprite) {
        key.sprite = parts[1].IsNull() ? "" : parts[1].AsString();
    } else if (property == Property::Color) {
        Color color;
        ReadField(color, parts[1], reader);
        key.value = {color.r, color.g, color.b, color.a};
    } else if (property == Property::Position || property == Property::Scale) {
        Vec2 pair;
        ReadField(pair, parts[1], reader);
        key.value = {pair, 0, 0};
    } else {
        ReadField(key.value.x, parts[1], reader);
    }
    if (parts.size() > 2)
        ReadField(key.ease, parts[2], reader);
    return key;
}

Timeline ReadTimeline(std::string_view name, const Value& json, FieldReader& reader) {
    Timeline timeline;
    // The last dot splits the name, so "arm.hand.x" is property "x" of target "arm.hand". Without
    // a dot, `npos + 1` wraps to 0: the whole name is the property and the target stays empty.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        timeline.target = name.substr(0, dot);
    ReadField(timeline.property, Value(name.substr(dot + 1)), reader);

    // Only a list that starts with a list holds keys. Anything else, such as [3, 4] for a
    // position, is one constant value and becomes a single key at time 0.
    if (json.IsList() && !json.AsList().empty() && json.AsList()[0].IsList()) {
        for (const Value& key : json.AsList()) {
            const FieldReader::Step step(reader, timeline.keys.size());
            timeline.keys.push_back(ReadKey(timeline.property, key, reader));
        }
    } else {
        timeline.keys.push_back(ReadKey(timeline.property, ValueList{0, json}, reader));
    }
    // Equal times pass this check, which allows a jump: with keys at 0, 1, 1 and 2, `KeyAt(1)`
    // gives the second of the pair.
    if (!std::ranges::is_sorted(timeline.keys, {}, &Timeline::Key::time))
        throw Error("the keys are not in the order of their times");
    return timeline;
}

}  // namespace

void AnimationEvent::Read(const Value& json, FieldReader& reader) {
    const ValueList& parts = ReadTimed(json, time, reader);
    name = parts[1].AsString();
    if (parts.size() > 2 && parts[2].IsString()) {
        stringParameter = parts[2].AsString();
    } else if (parts.size() > 2) {
        // A number fills both parameters, so a receiver can read either.
        ReadField(floatParameter, parts[2], reader);
        intParameter = ToInt(parts[2].AsNumber());
    }
}

const Timeline::Key* Timeline::KeyAt(float time) const {
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    return next == keys.begin() ? nullptr : &*std::prev(next);
}

Vec4 Timeline::ValueAt(float time) const {
    const Key* from = KeyAt(time);
    // The last key has no successor, so it must return here before `from[1]` is read.
    if (!from || from == &keys.back())
        return from ? from->value : keys.front().value;
    const Key& to = from[1];
    // The ease is that of the key being approached. Between 0 at second 1 and 10 at second 3,
    // second 2 is half way, which `InOutSine` leaves at 5.
    return Lerp(from->value, to.value, Eased(to.ease, InverseLerp(from->time, to.time, time)));
}

Color Timeline::ColorAt(float time) const {
    const Vec4 value = ValueAt(time);
    return {value.r, value.g, value.b, value.a};
}

void AnimationClip::Read(const Value& json, FieldReader& reader) {
    for (const auto& [key, value] : json.AsMap()) {
        const FieldReader::Step step(reader, key);
        // Every key but these two names a timeline.
        if (key == "duration")
            ReadField(duration, value, reader);
        else if (key == "events")
            ReadField(events, value, reader);
        else
            timelines.push_back(ReadTimeline(key, value, reader));
    }
    // Stable, so events at the same time keep the order in which they were written.
    std::ranges::stable_sort(events, {}, &AnimationEvent::time);
    // A written duration is only a minimum: with 1 written, an event at 1.5 and a last key at 2,
    // the clip lasts 2.
    duration = std::max(duration, events.empty() ? 0 : events.back().time);
    for (const Timeline& timeline : timelines)
        duration = std::max(duration, timeline.keys.back().time);
}

float AnimationClip::TimeAt(double elapsed, bool loop) const {
    // With a duration of 2, 5 seconds give 1 in a loop and 2 otherwise. An empty loop takes the
    // second way, as `fmod` by zero is not a number.
    return static_cast<float>(loop && duration > 0 ? std::fmod(elapsed, duration)
                                                   : std::min<double>(elapsed, duration));
}

int AnimationClip::PassesAt(double elapsed, bool loop) const {
    if (loop && duration > 0)
        return FloorToInt(elapsed / duration);
    // A clip of no length has not ended at 0 seconds, only once some time has passed.
    return elapsed > 0 && elapsed >= duration ? 1 : 0;
}

}  // namespace engine
