#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/tween/Ease.h"

namespace engine {

class FieldReader;

/// A named moment of a clip, written `[time, name]` or `[time, name, argument]`.
struct AnimationEvent {
    void Read(const Value& json, FieldReader& reader);

    float time = 0;
    std::string name;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

/// The keys of one property of one target: a bone, a slot or a node.
struct Timeline {
    enum class Property { Position, X, Y, Rotation, Scale, Color, Alpha, Sprite };
    friend constexpr std::string_view EnumNames(Property) { return "position x y rotation scale color alpha sprite"; }

    struct Key {
        float time = 0;
        Vec4 value;
        std::string sprite;
        Ease ease = Ease::InOutSine;  ///< of the way from the key before
    };

    /// Flat before the first key and after the last.
    Vec4 ValueAt(float time) const;
    Color ColorAt(float time) const;
    /// The last key that has been reached; null before the first.
    const Key* KeyAt(float time) const;

    std::string target;
    Property property = Property::Position;
    std::vector<Key> keys;  ///< never empty, in the order of their times
};

/// Keyed properties and events, as skeletons and animators play them. docs/content.md gives the notation.
struct AnimationClip {
    void Read(const Value& json, FieldReader& reader);

    /// Where in the clip a playing is after `elapsed` seconds.
    float TimeAt(double elapsed, bool loop) const;
    /// How often a playing has reached the end by then.
    int PassesAt(double elapsed, bool loop) const;

    /// Calls `visit` for the events from `from` up to, but without, `to`, and for those at an end that is reached. A
    /// step over several passes of a loop gives the events of the last two.
    template <class F>
    void VisitEvents(double from, double to, bool loop, F&& visit) const {
        loop = loop && duration > 0;
        const int last = loop ? PassesAt(to, loop) : 0;
        for (int pass = std::max(loop ? PassesAt(from, loop) : 0, last - 1); pass <= last && pass < INT32_MAX; ++pass) {
            for (const AnimationEvent& event : events) {
                const double at = static_cast<double>(pass) * duration + event.time;
                if (event.time < duration || duration == 0 ? at >= from && at < to : at > from && at <= to)
                    visit(event);
            }
        }
    }

    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
