/*
 * Turns JSON lists of notes into mono 16-bit WAV clips by plain synthesis. BakeSounds reads each
 * matching document, has Mix add its notes one after another into a shared float buffer, and
 * passes that buffer to ToWav. Samples stay unbounded while notes are summed, and are clamped only
 * when written out.
 */
#include "pack/steps/Sounds.h"

#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "pack/steps/Document.h"

namespace pack {
namespace {

using namespace engine;

constexpr int SampleRate = 22050;
// Caps a note's start and its length separately, so a clip can reach 240 seconds.
constexpr float LongestClip = 120;

enum class Wave { Sine, Triangle, Square, Bell, Noise };
constexpr std::string_view EnumNames(Wave) {
    return "Sine Triangle Square Bell Noise";
}

/// Hertz, or a note such as "A4" or "F#5".
struct Pitch {
    void Read(const Value& json, FieldReader& reader) {
        if (!json.IsString())
            return ReadField(hertz, json, reader);
        const std::string_view name = json.AsString();
        const bool sharp = Contains(name, "#");
        // The index of a letter in this string is its semitone above C: E is 4, F is 5, A is 9.
        const std::size_t step =
            name.size() < 2 ? std::string_view::npos : std::string_view("C D EF G A B").find(name[0]);
        const auto octave =
            step == std::string_view::npos ? std::nullopt : ParseNumber<int>(name.substr(sharp ? 2 : 1));
        if (!octave)
            throw Error("\"{}\" is no note", name);
        // Equal temperament around A4. "F#5" gives step 5 plus 1 for the sharp, so the exponent is
        // 1 + (6 - 9) / 12 = 0.75, about 740 Hz.
        hertz = 440 * std::exp2(static_cast<float>(*octave - 4) + (static_cast<float>(step + sharp) - 9) / 12);
    }

    float hertz = 440;
};

struct Note {
    static void Describe(TypeBuilder<Note>& type) {
        type.Field("at", &Note::at)
            .Field("length", &Note::length)
            .Field("pitch", &Note::pitch)
            .Field("to", &Note::to)
            .Field("wave", &Note::wave)
            .Field("volume", &Note::volume);
    }

    float at = 0;
    float length = 0.15f;
    Pitch pitch;
    std::optional<Pitch> to;
    Wave wave = Wave::Sine;
    float volume = 0.4f;
};

void Mix(const Note& note, std::vector<float>& samples) {
    constexpr float Attack = 0.004f * SampleRate;
    const int first = ToInt(Clamp(note.at, 0.0f, LongestClip) * SampleRate);
    const int count = ToInt(Clamp(note.length, 0.0f, LongestClip) * SampleRate);
    // Only ever grows the buffer, so a short note listed after a long one cuts nothing off.
    samples.resize(std::max<std::size_t>(samples.size(), first + count));

    // The fixed seed restarts the same noise sequence for each note.
    Random random(1);
    float phase = 0;
    float noise = 0;
    for (int i = 0; i < count; ++i) {
        const float progress = static_cast<float>(i) / static_cast<float>(count);
        const float step = Lerp(note.pitch.hertz, note.to.value_or(note.pitch).hertz, progress) / SampleRate;
        // Summing steps keeps the wave continuous while the pitch glides.
        phase = glm::fract(phase + step);
        const float angle = 2 * Pi * phase;
        float wave = std::sin(angle);
        switch (note.wave) {
            case Wave::Sine: break;
            case Wave::Triangle: wave = std::asin(wave) * 2 / Pi; break;
            case Wave::Square: wave += std::sin(3 * angle) / 3 + std::sin(5 * angle) / 5; break;
            case Wave::Bell:
                wave = 0.75f * wave + (1 - progress) * (std::sin(2 * angle) + std::sin(4 * angle)) / 6;
                break;
            // A one-pole low-pass over white noise: a higher pitch lets more treble through.
            case Wave::Noise: wave = noise = Lerp(noise, random.Range(-1.0f, 1.0f), Clamp01(2 * Pi * step)); break;
        }
        // Rises over about 88 samples to avoid a click, while the squared fall brings the end
        // close to silence.
        const float envelope = std::min(static_cast<float>(i) / Attack, 1.0f) * (1 - progress) * (1 - progress);
        samples[first + i] += wave * envelope * note.volume;
    }
}

std::string ToWav(const std::vector<float>& samples) {
    std::string wav;
    // Writes the low bytes, lowest first; a negative sample wraps to its two's complement.
    const auto put = [&wav](std::size_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += static_cast<char>(value >> 8 * i);
    };
    wav += "RIFF";
    put(36 + 2 * samples.size(), 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // channels
    put(SampleRate, 4);
    put(2 * SampleRate, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(2 * samples.size(), 4);
    for (const float sample : samples)
        put(RoundToInt(Clamp(sample, -1.0f, 1.0f) * 32767), 2);
    return wav;
}

}  // namespace

void BakeSounds(Files& files) {
    // Collected apart, since the map must not gain entries while erase_if walks it.
    Files clips;
    std::erase_if(files, [&](const auto& file) {
        const auto& [path, text] = file;
        if (!path.starts_with("sounds/") || !path.ends_with(".json"))
            return false;
        std::vector<float> samples;
        for (const Note& note : ReadDocument<std::vector<Note>>(path, text))
            Mix(note, samples);
        clips[path.substr(0, path.rfind('.')) + ".wav"] = ToWav(samples);
        return true;
    });
    files.merge(clips);
}

}  // namespace pack
