#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// How a playing clip reaches the ear.
struct Hearing {
    float gain = 1;
    float pitch = 1;
    float pan = 0;  ///< from -1 (left) to 1 (right)
    bool loop = false;

    bool operator==(const Hearing&) const = default;
};

/// The sound card, through OpenAL: a fixed number of channels, each of which plays one clip. Only `Mixer` uses it.
class AudioDevice {
public:
    static constexpr int ChannelCount = 32;
    static constexpr int LoopbackRate = 44100;

    /// Null when there is no sound card.
    static std::unique_ptr<AudioDevice> OpenSpeakers();
    /// A device that plays only into `Render`.
    static std::unique_ptr<AudioDevice> OpenLoopback();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Returns the channel taken, or -1 when all are.
    int Start(const std::shared_ptr<AudioClip>& clip, double seconds, const Hearing& hearing);
    void Adjust(int channel, const Hearing& hearing);
    void Cut(int channel);
    /// Frees the channel but lets its clip end, since the card lags a little behind the game's clock.
    void LetRingOut(int channel);

    /// The next stretch of a loopback device's output, left and right interleaved.
    std::vector<float> Render(int frames);

private:
    struct Channel {
        unsigned source = 0;
        bool taken = false;
        bool stereo = false;
        Hearing hearing;
        std::shared_ptr<AudioClip> clip;  ///< keeps its buffer from being deleted while the source refers to it
    };

    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned name = 0;
    };

    struct Connection;

    explicit AudioDevice(std::unique_ptr<Connection> connection);
    /// Null when the connection has failed.
    static std::unique_ptr<AudioDevice> Adopt(std::unique_ptr<Connection> connection);
    int FindFreeChannel() const;
    unsigned BufferOf(const std::shared_ptr<AudioClip>& clip);
    static void Send(const Channel& channel);

    std::unique_ptr<Connection> _connection;
    std::array<Channel, ChannelCount> _channels;
    std::vector<Buffer> _buffers;
};

}  // namespace engine
