#include "engine/tween/Ease.h"

#include "engine/core/Math.h"

namespace engine {
namespace {

float Bounce(float t) {
    const auto arc = [x = t * 2.75f](float middle, float depth) { return (x - middle) * (x - middle) + 1 - depth; };
    return std::min({arc(0, 1), arc(1.5f, 0.25f), arc(2.25f, 0.0625f), arc(2.625f, 0.015625f)});
}

/// The other two curves of each family are this one, mirrored. As the standard equations have it, the overshoot of the
/// curve that eases in and out is 1.525 times larger, and its swing slower.
float EasedIn(Ease ease, float t, bool inAndOut) {
    const float overshoot = 1.70158f * (inAndOut ? 1.525f : 1);
    const float period = inAndOut ? 0.45f : 0.3f;
    switch (ease) {
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::InExpo: return std::exp2(10 * (t - 1));
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::InElastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Pi / period);
        case Ease::InBounce: return 1 - Bounce(1 - t);
        default: return t;
    }
}

}  // namespace

float Eased(Ease ease, float t) {
    if (ease == Ease::Linear || !(t > 0 && t < 1))
        return Clamp01(t);
    const int variant = (static_cast<int>(ease) - 1) % 3;
    const auto in = static_cast<Ease>(static_cast<int>(ease) - variant);
    if (variant == 0)
        return EasedIn(in, t, false);
    if (variant == 1)
        return 1 - EasedIn(in, 1 - t, false);
    return t < 0.5f ? EasedIn(in, 2 * t, true) / 2 : 1 - EasedIn(in, 2 - 2 * t, true) / 2;
}

}  // namespace engine
