/*
 * Plays clips on a fixed set of OpenAL sources, one to a channel, and gives out channel numbers to
 * steer them by. Both ways of opening build a `Connection`, which `Adopt` turns into a device only
 * if it has a context. `Start` picks a channel, attaches the clip's shared buffer, sends the
 * `Hearing` and plays; `Adjust`, `Cut` and `LetRingOut` then act on the number it returned. The
 * clip held by a channel and the weak pointers in `_buffers` together decide when a buffer may be
 * deleted.
 */
#include "engine/audio/AudioDevice.h"

#include <utility>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/core/Math.h"
#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

/// The functions of OpenAL that the mixer calls. The library is opened with the first device, since it loads the
/// system's sound libraries in turn and the start has no sound to play.
struct OpenAl {
    SharedLibrary library{"libopenal.so.1"};
    LIBRARY_FUNCTION(, alBufferData);
    LIBRARY_FUNCTION(, alDeleteBuffers);
    LIBRARY_FUNCTION(, alDeleteSources);
    LIBRARY_FUNCTION(, alDistanceModel);
    LIBRARY_FUNCTION(, alGenBuffers);
    LIBRARY_FUNCTION(, alGenSources);
    LIBRARY_FUNCTION(, alGetSourcei);
    LIBRARY_FUNCTION(, alSource3f);
    LIBRARY_FUNCTION(, alSourcePlay);
    LIBRARY_FUNCTION(, alSourceStop);
    LIBRARY_FUNCTION(, alSourcef);
    LIBRARY_FUNCTION(, alSourcefv);
    LIBRARY_FUNCTION(, alSourcei);
    LIBRARY_FUNCTION(, alcCloseDevice);
    LIBRARY_FUNCTION(, alcCreateContext);
    LIBRARY_FUNCTION(, alcDestroyContext);
    LIBRARY_FUNCTION(, alcLoopbackOpenDeviceSOFT);
    LIBRARY_FUNCTION(, alcMakeContextCurrent);
    LIBRARY_FUNCTION(, alcOpenDevice);
    LIBRARY_FUNCTION(, alcRenderSamplesSOFT);
};

const OpenAl& TheOpenAl() {
    static const OpenAl openAl;
    return openAl;
}

}  // namespace

struct AudioDevice::Connection {
    Connection(ALCdevice* opened, const int* attributes)
        : device(opened, TheOpenAl().alcCloseDevice),
          context(opened ? TheOpenAl().alcCreateContext(opened, attributes) : nullptr, TheOpenAl().alcDestroyContext) {}

    // Members are destroyed in reverse, so the context goes before the device it belongs to.
    // Swapping these two would close the device first.
    std::unique_ptr<ALCdevice, ALCboolean (*)(ALCdevice*)> device;
    std::unique_ptr<ALCcontext, void (*)(ALCcontext*)> context;
};

std::unique_ptr<AudioDevice> AudioDevice::OpenSpeakers() {
    const int attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
    return Adopt(std::make_unique<Connection>(TheOpenAl().alcOpenDevice(nullptr), attributes));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback() {
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              LoopbackRate,
                              0};
    return Adopt(std::make_unique<Connection>(TheOpenAl().alcLoopbackOpenDeviceSOFT(nullptr), attributes));
}

// A connection that failed halfway is dropped here, which closes a device that opened without
// getting a context.
std::unique_ptr<AudioDevice> AudioDevice::Adopt(std::unique_ptr<Connection> connection) {
    return std::unique_ptr<AudioDevice>(connection->context ? new AudioDevice(std::move(connection)) : nullptr);
}

AudioDevice::AudioDevice(std::unique_ptr<Connection> connection) : _connection(std::move(connection)) {
    TheOpenAl().alcMakeContextCurrent(_connection->context.get());
    TheOpenAl().alDistanceModel(AL_NONE);
    for (Channel& channel : _channels) {
        TheOpenAl().alGenSources(1, &channel.source);
        TheOpenAl().alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
}

// Sources go first, since OpenAL refuses to delete a buffer that is still attached to one. The
// context stops being current before `_connection` destroys it, which happens after this body.
AudioDevice::~AudioDevice() {
    for (const Channel& channel : _channels)
        TheOpenAl().alDeleteSources(1, &channel.source);
    for (const Buffer& buffer : _buffers)
        TheOpenAl().alDeleteBuffers(1, &buffer.name);
    TheOpenAl().alcMakeContextCurrent(nullptr);
}

int AudioDevice::Start(const std::shared_ptr<AudioClip>& clip, double seconds, const Hearing& hearing) {
    const int index = FindFreeChannel();
    if (index < 0)
        return -1;
    Channel& channel = _channels[index];
    // A source takes another buffer only while it does not play, and the channel chosen may still
    // be ringing out.
    TheOpenAl().alSourceStop(channel.source);
    TheOpenAl().alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
    // The old clip is let go only now, after its buffer is off the source. Until then it keeps
    // `BufferOf` from deleting that buffer.
    channel = {channel.source, true, clip->Channels() == 2, hearing, clip};
    Send(channel);
    TheOpenAl().alSourcef(channel.source, AL_SEC_OFFSET, static_cast<float>(seconds));
    TheOpenAl().alSourcePlay(channel.source);
    return index;
}

void AudioDevice::Adjust(int channel, const Hearing& hearing) {
    if (std::exchange(_channels[channel].hearing, hearing) != hearing)
        Send(_channels[channel]);
}

void AudioDevice::Cut(int channel) {
    TheOpenAl().alSourceStop(_channels[channel].source);
    TheOpenAl().alSourcei(_channels[channel].source, AL_BUFFER, 0);
    _channels[channel] = {_channels[channel].source};
}

void AudioDevice::LetRingOut(int channel) {
    // `clip` is kept, since the source still plays from its buffer; the next `Start` on this
    // channel replaces it.
    TheOpenAl().alSourcei(_channels[channel].source, AL_LOOPING, AL_FALSE);
    _channels[channel].taken = false;
}

std::vector<float> AudioDevice::Render(int frames) {
    std::vector<float> samples(2 * static_cast<std::size_t>(frames));
    TheOpenAl().alcRenderSamplesSOFT(_connection->device.get(), samples.data(), frames);
    return samples;
}

// Prefers an untaken channel that has gone quiet. If the untaken ones all still ring, the last of
// them is given, which cuts its tail short; -1 means that all are taken.
int AudioDevice::FindFreeChannel() const {
    int ringing = -1;
    for (int i = 0; i < ChannelCount; ++i) {
        if (_channels[i].taken)
            continue;
        ALint state = AL_STOPPED;
        TheOpenAl().alGetSourcei(_channels[i].source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            return i;
        ringing = i;
    }
    return ringing;
}

unsigned AudioDevice::BufferOf(const std::shared_ptr<AudioClip>& clip) {
    // Buffers whose clips are gone are deleted first. A channel holds its clip while the source
    // uses the buffer, so none of these is attached.
    std::erase_if(_buffers, [](const Buffer& buffer) {
        if (buffer.clip.expired())
            TheOpenAl().alDeleteBuffers(1, &buffer.name);
        return buffer.clip.expired();
    });
    for (const Buffer& buffer : _buffers)
        if (buffer.clip.lock() == clip)
            return buffer.name;

    Buffer& buffer = _buffers.emplace_back(Buffer{clip});
    TheOpenAl().alGenBuffers(1, &buffer.name);
    TheOpenAl().alBufferData(buffer.name, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                             clip->Samples().data(),
                             static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
    return buffer.name;
}

void AudioDevice::Send(const Channel& channel) {
    const Hearing& hearing = channel.hearing;
    TheOpenAl().alSourcef(channel.source, AL_GAIN, hearing.gain);
    TheOpenAl().alSourcef(channel.source, AL_PITCH, hearing.pitch);
    TheOpenAl().alSourcei(channel.source, AL_LOOPING, hearing.loop);
    if (channel.stereo) {
        // Angles are counter-clockwise, and the two speakers stand 30 degrees to either side.
        constexpr float Spread = Pi / 6;
        // At pan 0 the speakers stand at 30 and -30 degrees. At pan -0.5 the centre turns to 45
        // and the spread shrinks to 15, giving 60 and 30; at pan 1 both meet at -90, fully right.
        const float centre = -hearing.pan * Pi / 2;
        const float spread = Spread * (1 - std::abs(hearing.pan));
        const float angles[] = {centre + spread, centre - spread};
        TheOpenAl().alSourcefv(channel.source, AL_STEREO_ANGLES, angles);
    } else {
        // The point lies on the unit circle ahead of the listener: pan 0.6 gives z = -0.8. A pan
        // beyond -1 to 1 would make the root NaN.
        TheOpenAl().alSource3f(channel.source, AL_POSITION, hearing.pan, 0, -std::sqrt(1 - hearing.pan * hearing.pan));
    }
}

}  // namespace engine
