#pragma once

#include <algorithm>
#include <span>

#include "framework/services/Sounds.h"

namespace host {

/// The spectrum of what is playing, for the effects that move with the music.
struct ExtendSoundManager {
    /// Fills the samples from the first sound that plays in any group. False, leaving them alone, when none does.
    static bool GetSpectrumData(const framework::Sounds& sounds, std::span<float> samples, int channel) {
        return std::ranges::any_of(sounds.Groups(),
                                   [&](const auto& group) { return group->GetSpectrumData(samples, channel); });
    }
};

struct ExtendSoundComponent {
    /// Asks the framework's own sound service, whichever is given.
    static bool GetSpectrumData(engine::Ref<framework::Sounds> /*component*/, std::span<float> samples, int channel) {
        const engine::Ref<framework::Sounds> sounds = framework::FindService<framework::Sounds>();
        return sounds && ExtendSoundManager::GetSpectrumData(*sounds, samples, channel);
    }
};

}  // namespace host
