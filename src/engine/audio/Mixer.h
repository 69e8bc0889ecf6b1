#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Event.h"

namespace engine {

class AudioListener;
class AudioSource;

/// One playing of a clip.
struct Voice {
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> source;
    float volumeScale = 1;
    bool oneShot = false;
    bool paused = false;
    double seconds = 0;
    std::int64_t begun = 0;  ///< the frame in which it began to play
    int channel = -1;        ///< of the device, while the voice is audible
};

/// Plays the voices of all sources. Their time follows the engine's unscaled clock, so they last and end alike with
/// or without a sound card; the most important of them are given to the card, which is opened for the first.
class Mixer {
public:
    Mixer();
    ~Mixer();

    /// Plays into a loopback device, from which the caller renders the mix, in place of the sound card.
    AudioDevice& UseLoopback();

    /// The master volume, from 0 to 1.
    float volume = 1;
    /// Comes whenever a clip begins to play.
    Event<const AudioClip&> onPlay;

private:
    friend class AudioListener;
    friend class AudioSource;

    void Start(Voice voice);
    /// The voice of a source's own clip. The pointer holds until a voice is started or stopped.
    Voice* MainVoice(const AudioSource& source);
    void Stop(const AudioSource& source, bool oneShotsToo);
    /// Takes the voice from the card, which picks it up again at its new time.
    void Interrupt(Voice& voice);
    void SetSuspended(bool suspended);

    void Update();
    /// Seconds until a voice ends, which the frame then has to see, or 0 while a voice is heard as it moves.
    double SecondsToNextEnd() const;
    /// False when the voice has ended.
    bool Advance(Voice& voice, float seconds);
    void FeedDevice();
    Hearing HearingOf(const Voice& voice) const;

    std::vector<Voice> _voices;  ///< the most important first
    std::vector<Ref<AudioListener>> _listeners;
    std::unique_ptr<AudioDevice> _device;
    bool _deviceSought = false;
    bool _suspended = false;
};

}  // namespace engine
