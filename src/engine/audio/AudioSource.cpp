/*
 * Turns what is asked of a source into voices of the `Mixer`, and itself keeps only settings, a
 * start time for the next `Play` and the motion. A source has at most one voice for its own clip,
 * which `MainVoice` finds, beside its one-shots. Pausing only marks voices, which the mixer's next
 * update acts on, while seeking and stopping cut the channel at once. The spectrum is computed
 * from the clip's samples at the voice's time, so it needs no sound card.
 */
#include "engine/audio/AudioSource.h"

#include <kiss_fftr.h>

#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// The cosines cancel over a whole window, so only this constant term is left as its mean.
constexpr double WindowMean = 0.35875;

double BlackmanHarris(double fraction) {
    const double angle = 2 * std::numbers::pi * fraction;
    return WindowMean - 0.48829 * std::cos(angle) + 0.14128 * std::cos(2 * angle) - 0.01168 * std::cos(3 * angle);
}

/// The plan and the buffers for the size last asked for, since a spectrum is asked for every frame.
class Analyser {
public:
    void Prepare(int size) {
        if (std::ssize(window) == size)
            return;
        window.resize(size);
        // A full-scale tone on a bin would come out at WindowMean * size / 2, which is 183.68 for
        // 1024 samples; the scale brings it to 1.
        for (int i = 0; i < size; ++i)
            window[i] = static_cast<float>(BlackmanHarris(static_cast<double>(i) / size) * 2 / (WindowMean * size));
        input.resize(size);
        output.resize(size / 2 + 1);
        plan.reset(kiss_fftr_alloc(size, 0, nullptr, nullptr));
    }

    std::vector<float> window;
    std::vector<float> input;
    std::vector<kiss_fft_cpx> output;
    std::unique_ptr<kiss_fftr_state, void (*)(void*)> plan{nullptr, std::free};
};

}  // namespace

void AudioGroup::Describe(TypeBuilder<AudioGroup>& type) {
    type.Field("volume", &AudioGroup::volume);
}

// Takes effect once a frame, however many voices share the source. A move of 1 between frames 10
// and 11, 0.02 seconds apart, gives a speed of 50; if frame 11 was skipped, frame 12 gives 0.
void Motion::Follow(Vec3 to) {
    const Time& time = The<Time>();
    if (frame == time.Frame())
        return;
    velocity = frame + 1 == time.Frame() && time.UnscaledDelta() > 0 ? (to - position) / time.UnscaledDelta() : Vec3();
    position = to;
    frame = time.Frame();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Base<Component>()
        .Field("clip", &AudioSource::_clip)
        .Field("playOnWake", &AudioSource::playOnWake)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("pan", &AudioSource::pan)
        .Field("priority", &AudioSource::priority)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("dopplerLevel", &AudioSource::dopplerLevel)
        .Field("rolloff", &AudioSource::rolloff)
        .Field("group", &AudioSource::group)
        .Message<&AudioSource::Play>("Play")
        .Message<&AudioSource::Stop>("Stop");
}

void AudioSource::PlayAt(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    if (!clip)
        return;
    const Ref<Node> node = Node::Create("One-shot " + clip->name);
    node->SetPosition(position);
    // `playOnWake` is on, but the new source has no clip of its own, so only the one-shot plays.
    const Ref<AudioSource> source = node->Add<AudioSource>();
    source->spatialBlend = 1;
    source->PlayOneShot(clip, volume);
    source->StartRoutine(source->DestroyWhenSilent());
}

Routine AudioSource::DestroyWhenSilent() {
    while (IsPlaying())
        co_await NextFrame();
    Destroy(Owner());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip)
        return;
    // One-shots go on. The voice is stopped before `_clip` changes, since `GetSpectrum` reads
    // `_clip` at the time of that voice.
    The<Mixer>().Stop(*this, false);
    _clip = std::move(clip);
    _startTime = 0;
}

void AudioSource::Play() {
    if (!_clip || !IsActiveAndEnabled())
        return;
    Mixer& mixer = The<Mixer>();
    if (const Voice* voice = mixer.MainVoice(*this); voice && voice->paused) {
        Resume();
        return;
    }
    mixer.Stop(*this, false);
    // The set time is used up: after `SetPlayTime(2)` the first `Play` starts at 2 and the next at
    // 0.
    mixer.Start({.clip = _clip, .source = this, .seconds = std::exchange(_startTime, 0.0f)});
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (clip && IsActiveAndEnabled())
        The<Mixer>().Start({.clip = std::move(clip), .source = this, .volumeScale = volumeScale, .oneShot = true});
}

void AudioSource::Stop() {
    The<Mixer>().Stop(*this, true);
    _startTime = 0;
}

void AudioSource::Pause() {
    SetPaused(true);
}

void AudioSource::Resume() {
    SetPaused(false);
}

void AudioSource::SetPaused(bool paused) {
    for (Voice& voice : The<Mixer>()._voices)
        if (voice.source == this)
            voice.paused = paused;
}

bool AudioSource::IsPlaying() const {
    return std::ranges::any_of(The<Mixer>()._voices,
                               [this](const Voice& voice) { return voice.source == this && !voice.paused; });
}

float AudioSource::PlayTime() const {
    const Voice* voice = The<Mixer>().MainVoice(*this);
    return voice ? static_cast<float>(voice->seconds) : _startTime;
}

void AudioSource::SetPlayTime(float seconds) {
    seconds = Clamp(seconds, 0.0f, _clip ? _clip->Length() : 0);
    if (Voice* voice = The<Mixer>().MainVoice(*this)) {
        // The device does not follow `seconds` by itself; cutting the channel makes the next
        // update start it at the new time.
        The<Mixer>().Interrupt(*voice);
        voice->seconds = seconds;
    } else {
        _startTime = seconds;
    }
}

void AudioSource::GetSpectrum(std::span<float> bins, int channel) const {
    std::ranges::fill(bins, 0.0f);
    const Voice* voice = The<Mixer>().MainVoice(*this);
    if (!voice || bins.empty() || _clip->FrameCount() == 0)
        return;

    const int size = 2 * static_cast<int>(bins.size());
    Analyser& analyser = The<Analyser>();
    analyser.Prepare(size);
    const std::int64_t frames = _clip->FrameCount();
    // The window ends at the playing position, so it may begin before the clip does.
    const std::int64_t first = static_cast<std::int64_t>(voice->seconds * _clip->SampleRate()) - size;
    channel = Clamp(channel, 0, _clip->Channels() - 1);
    for (int i = 0; i < size; ++i) {
        // Frames before the start are silent, or taken from the clip's end when looping: with 1000
        // frames, -583 becomes 417. `frames` is added because `%` keeps the minus sign.
        const std::int64_t frame = loop ? ((first + i) % frames + frames) % frames : first + i;
        const float sample = frame >= 0 && frame < frames ? _clip->Samples()[frame * _clip->Channels() + channel] : 0;
        analyser.input[i] = sample / 32768 * analyser.window[i];
    }
    kiss_fftr(analyser.plan.get(), analyser.input.data(), analyser.output.data());
    for (std::size_t i = 0; i < bins.size(); ++i)
        bins[i] = std::hypot(analyser.output[i].r, analyser.output[i].i) * (mute ? 0 : Clamp01(volume));
}

void AudioSource::OnEnable() {
    if (playOnWake)
        Play();
}

// Each source passes this on; repeats change nothing, since a voice without a channel is left
// alone.
void AudioSource::OnApplicationPause(bool paused) {
    The<Mixer>().SetSuspended(paused);
}

void AudioListener::OnEnable() {
    The<Mixer>()._listeners.emplace_back(this);
}

void AudioListener::OnDisable() {
    // Removed from wherever it stands, so if it was the last, the listener enabled before it takes
    // over.
    std::erase(The<Mixer>()._listeners, Ref(this));
}

}  // namespace engine
