#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Assets;

/// A sound, decoded into memory.
class AudioClip final : public Asset {
public:
    /// `samples` interleaves one or two channels. Throws for a format that cannot be played.
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);

    /// Lets ".wav" (8- or 16-bit PCM) and ".ogg" files be loaded as clips.
    static void AddLoaders(Assets& assets);

    const std::vector<std::int16_t>& Samples() const { return _samples; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    /// The number of samples in each channel.
    std::int64_t FrameCount() const { return static_cast<std::int64_t>(_samples.size()) / _channels; }
    /// In seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }

private:
    std::vector<std::int16_t> _samples;
    int _channels;
    int _sampleRate;
};

}  // namespace engine
