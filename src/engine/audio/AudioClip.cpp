/*
 * Decodes WAV and Ogg Vorbis files into clips of 16-bit samples. `AddLoaders` registers a loader
 * for each suffix, and `Assets::Make` puts the file's path before the errors they throw. WAV
 * chunks are walked here, while Ogg data goes to stb_vorbis. Both ways end in the constructor,
 * which decides whether the channels and the rate can be played.
 */
#include "engine/audio/AudioClip.h"

#include <climits>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/assets/Assets.h"

namespace engine {
namespace {

constexpr int HighestSampleRate = 384000;

/// WAV files are little-endian, as every machine that we run on is.
template <class T>
T ReadAt(std::string_view bytes, std::size_t offset) {
    if (offset + sizeof(T) > bytes.size())
        throw Error("the WAV file is cut short");
    T value;
    // Copied instead of cast, as the offset may not be aligned for `T`.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::string_view FindChunk(std::string_view file, std::string_view id) {
    // The chunks start after "RIFF", a size and "WAVE", 12 bytes in all.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = ReadAt<std::uint32_t>(file, at + 4);
        // Compared with what is left, which can't wrap round, as the loop has made sure of the 8
        // bytes.
        if (size > file.size() - at - 8)
            throw Error("the WAV file is cut short");
        if (file.substr(at, 4) == id)
            return file.substr(at + 8, size);
        // Chunks are padded to an even length: one of 5 bytes at 12 is followed by the next at 26.
        at += 8 + size + size % 2;
    }
    throw Error("the WAV file has no \"{}\" chunk", id);
}

std::shared_ptr<Asset> LoadWav(const AssetSource::File& file, AssetSource&) {
    const std::string_view bytes = file.bytes;
    if (bytes.size() < 12 || !bytes.starts_with("RIFF") || bytes.substr(8, 4) != "WAVE")
        throw Error("not a WAV file");
    const std::string_view format = FindChunk(bytes, "fmt ");
    const std::string_view data = FindChunk(bytes, "data");
    const int bits = ReadAt<std::uint16_t>(format, 14);
    if (ReadAt<std::uint16_t>(format, 0) != 1 || (bits != 8 && bits != 16))
        throw Error("only 8- and 16-bit PCM can be played");

    std::vector<std::int16_t> samples(data.size() / (bits / 8));
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = bits == 16 ? ReadAt<std::int16_t>(data, 2 * i)
                                : static_cast<std::int16_t>((ReadAt<std::uint8_t>(data, i) - 128) * 256);
    return std::make_shared<AudioClip>(std::move(samples), ReadAt<std::uint16_t>(format, 2),
                                       ReadAt<std::int32_t>(format, 4));
}

std::shared_ptr<Asset> LoadOgg(const AssetSource::File& file, AssetSource&) {
    int channels = 0;
    int sampleRate = 0;
    short* decoded = nullptr;
    // The decoder takes the length as an `int`, so a larger file counts as a failure.
    const int frames =
        file.bytes.size() > INT_MAX
            ? -1
            : stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(file.bytes.data()),
                                       static_cast<int>(file.bytes.size()), &channels, &sampleRate, &decoded);
    if (frames < 0)
        throw Error("not an Ogg Vorbis file");
    // The decoder allocated the samples, and they are freed even if making the clip throws.
    const ScopeExit release([decoded] { std::free(decoded); });
    // Widened before multiplying, since frames times channels may exceed an `int`.
    const std::ptrdiff_t count = std::ptrdiff_t{frames} * channels;
    return std::make_shared<AudioClip>(std::vector<std::int16_t>(decoded, decoded + count), channels, sampleRate);
}

}  // namespace

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate < 1 || sampleRate > HighestSampleRate)
        throw Error("{} channels at {} Hz cannot be played", channels, sampleRate);
    // Drops an incomplete last frame: 7 stereo samples become 6. The check above must come first,
    // as it rules out dividing by 0.
    _samples.resize(_samples.size() - _samples.size() % channels);
}

void AudioClip::AddLoaders(Assets& assets) {
    assets.AddLoader(".wav", LoadWav);
    assets.AddLoader(".ogg", LoadOgg);
}

}  // namespace engine
