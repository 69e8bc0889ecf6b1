#pragma once

#include <string_view>

namespace engine {

/// The standard easing curves. `In` starts slowly, `Out` ends slowly, `InOut` does both.
enum class Ease {
    Linear,
    // clang-format off
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // clang-format on
};

constexpr std::string_view EnumNames(Ease) {
    return "Linear InSine OutSine InOutSine InQuad OutQuad InOutQuad InCubic OutCubic InOutCubic InQuart OutQuart "
           "InOutQuart InQuint OutQuint InOutQuint InExpo OutExpo InOutExpo InCirc OutCirc InOutCirc InBack OutBack "
           "InOutBack InElastic OutElastic InOutElastic InBounce OutBounce InOutBounce";
}

/// Exactly 0 for `t` up to 0 and exactly 1 from 1 on. In between, the back and elastic curves overshoot.
float Eased(Ease ease, float t);

}  // namespace engine
