/*
 * Keeps each playing clip as a `Voice` with its own clock and lends the device's channels to the
 * most important. `Update`, run in the engine's Present phase, first follows the motions, then
 * feeds the device, then advances the voices and drops those that have ended. `HearingOf` supplies
 * the pitch for both the card and the clock, so the two run at the same speed. A voice's `channel`
 * means something only to the present `_device`, and has to be given back before either is
 * discarded.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr float SpeedOfSound = 343;
constexpr float HighestPitch = 8;

// With distances 1 and 5, a sound at 3 gets 0.5 by `Linear`, 0.33 by `Logarithmic` and 0.17 by
// `Custom`. `Logarithmic` stops falling at the far distance: from 5 on it stays at 0.2.
float Attenuation(const AudioSource& source, float distance) {
    if (distance <= source.minDistance)
        return 1;
    if (source.rolloff == Rolloff::Linear)
        return 1 - InverseLerp(source.minDistance, source.maxDistance, distance);
    const float inverse = Clamp01(source.minDistance / std::min(distance, source.maxDistance));
    if (source.rolloff == Rolloff::Logarithmic)
        return inverse;
    return inverse * (1 - InverseLerp(source.minDistance, source.maxDistance, distance));
}

}  // namespace

Mixer::Mixer() {
    Engine::Current().At(Phase::Present).Add(nullptr, [this] { Update(); });
    Engine::Current().WhenDue([this] { return SecondsToNextEnd(); });
}

Mixer::~Mixer() = default;

AudioDevice& Mixer::UseLoopback() {
    for (Voice& voice : _voices)
        Interrupt(voice);
    _deviceSought = true;
    // The old device goes before the new one opens, since its destructor clears the current
    // context and would otherwise clear the new one's.
    _device.reset();
    _device = AudioDevice::OpenLoopback();
    if (!_device)
        throw Error("OpenAL has no loopback device");
    return *_device;
}

void Mixer::Start(Voice voice) {
    if (!std::exchange(_deviceSought, true) && !The<Environment>().headless) {
        _device = AudioDevice::OpenSpeakers();
        if (!_device)
            LogInfo("There is no sound card; the game runs in silence");
    }
    // Keeps the clip for `onPlay`: the voice is moved away, and a handler may start or stop voices
    // and so change `_voices`.
    const std::shared_ptr<AudioClip> clip = voice.clip;
    voice.begun = The<Time>().Frame();
    _voices.push_back(std::move(voice));
    onPlay(*clip);
}

Voice* Mixer::MainVoice(const AudioSource& source) {
    const auto found =
        std::ranges::find_if(_voices, [&](const Voice& voice) { return voice.source == &source && !voice.oneShot; });
    return found == _voices.end() ? nullptr : &*found;
}

void Mixer::Stop(const AudioSource& source, bool oneShotsToo) {
    const auto doomed = [&](const Voice& voice) { return voice.source == &source && (oneShotsToo || !voice.oneShot); };
    // Channels are given back before the voices are erased, or they would stay taken.
    for (Voice& voice : _voices)
        if (doomed(voice))
            Interrupt(voice);
    std::erase_if(_voices, doomed);
}

void Mixer::Interrupt(Voice& voice) {
    if (voice.channel >= 0)
        _device->Cut(std::exchange(voice.channel, -1));
}

// Voices keep their `seconds` while `Update` stands still, so afterwards `FeedDevice` starts them
// where they were cut.
void Mixer::SetSuspended(bool suspended) {
    _suspended = suspended;
    if (suspended)
        for (Voice& voice : _voices)
            Interrupt(voice);
}

void Mixer::Update() {
    if (_suspended)
        return;
    const Time& time = The<Time>();
    for (const Ref<AudioListener>& listener : _listeners)
        listener->_motion.Follow(listener->Owner().Position());
    for (const Voice& voice : _voices)
        voice.source->_motion.Follow(voice.source->Owner().Position());
    // Feeding comes before advancing, so that a new voice is handed over at its start time.
    if (_device)
        FeedDevice();

    for (Voice& voice : _voices)
        if (!voice.paused && !Advance(voice, time.DeltaFor(voice.begun, true)))
            voice.clip.reset();
    std::erase_if(_voices, [](const Voice& voice) { return !voice.clip; });
}

double Mixer::SecondsToNextEnd() const {
    double due = Never;
    if (_suspended)
        return due;
    // A motion is known from two frames in a row: after one in which a source or the listener moved, its speed bends
    // the pitch until a frame finds it still.
    const Ref<AudioListener> listener = _listeners.empty() ? nullptr : _listeners.back();
    const bool earMoves = listener && listener->_motion.velocity != Vec3();
    for (const Voice& voice : _voices) {
        if (!voice.paused && voice.source->spatialBlend > 0 && (earMoves || voice.source->_motion.velocity != Vec3()))
            return 0;
        const Hearing hearing = HearingOf(voice);
        // A 10-second clip at 4 seconds and pitch 2 ends in 3. Looping voices and those at pitch 0
        // have no end to wait for.
        if (!voice.paused && !hearing.loop && hearing.pitch > 0)
            due = std::min(due, std::max(voice.clip->Length() - voice.seconds, 0.0) / hearing.pitch);
    }
    return due;
}

bool Mixer::Advance(Voice& voice, float seconds) {
    const Hearing hearing = HearingOf(voice);
    const double length = voice.clip->Length();
    voice.seconds += seconds * hearing.pitch;
    if (voice.seconds < length)
        return true;
    if (hearing.loop && length > 0) {
        // Keeps the overshoot: 0.3 seconds on from 2.9 in a clip of 3 gives 0.2. The card loops by
        // itself, so the channel is left alone.
        voice.seconds = std::fmod(voice.seconds, length);
        return true;
    }
    if (voice.channel >= 0)
        _device->LetRingOut(voice.channel);
    return false;
}

void Mixer::FeedDevice() {
    // Playing voices rank before paused ones, then lower priority numbers first. The sort is
    // stable, so among equals those already ahead keep their channels.
    const auto rank = [](const Voice& voice) { return std::pair(voice.paused, voice.source->priority); };
    if (!std::ranges::is_sorted(_voices, {}, rank))
        std::ranges::stable_sort(_voices, {}, rank);

    // From the least important up, so that the channels of those who lose theirs are free in time.
    for (int i = static_cast<int>(_voices.size()) - 1; i >= 0; --i) {
        Voice& voice = _voices[i];
        const Hearing hearing = HearingOf(voice);
        if (i >= AudioDevice::ChannelCount || voice.paused || hearing.pitch == 0)
            Interrupt(voice);
        else if (voice.channel >= 0)
            _device->Adjust(voice.channel, hearing);
        else
            voice.channel = _device->Start(voice.clip, voice.seconds, hearing);
    }
}

Hearing Mixer::HearingOf(const Voice& voice) const {
    const AudioSource& source = *voice.source;
    const float groupVolume = source.group ? source.group->volume : 1;
    Hearing hearing{source.mute ? 0 : Clamp01(source.volume) * voice.volumeScale * groupVolume * volume, source.pitch,
                    source.pan, source.loop && !voice.oneShot};

    const float blend = Clamp01(source.spatialBlend);
    if (blend > 0) {
        const Ref<AudioListener> listener = _listeners.empty() ? nullptr : _listeners.back();
        const Motion ear = listener ? listener->_motion : Motion();
        const Vec3 right = listener ? listener->Owner().Rotation() * Vec3(1, 0, 0) : Vec3(1, 0, 0);
        const Vec3 way = source._motion.position - ear.position;
        const float distance = glm::length(way);
        const Vec3 direction = distance > 0 ? way / distance : Vec3();
        const float receding = glm::dot(source._motion.velocity - ear.velocity, direction) * source.dopplerLevel;

        hearing.gain *= Lerp(1.0f, Attenuation(source, distance), blend);
        hearing.pan = Lerp(hearing.pan, glm::dot(direction, right), blend);
        // Moving away at 34.3 gives 1 / 1.1, about 0.91; the clamp holds this factor between 0.5
        // and 2.
        hearing.pitch *= Lerp(1.0f, 1 / Clamp(1 + receding / SpeedOfSound, 0.5f, 2.0f), blend);
    }
    // Clamped last, so a negative pitch becomes 0 and `Send` can rely on a pan within -1 to 1.
    return {Clamp01(hearing.gain), Clamp(hearing.pitch, 0.0f, HighestPitch), Clamp(hearing.pan, -1.0f, 1.0f),
            hearing.loop};
}

}  // namespace engine
