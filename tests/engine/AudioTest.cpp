/*
 * Checks clips, sources and the mixer with generated tones, partly by play time alone and partly
 * by the samples that a loopback device renders. Without a device the sources still advance with
 * the stepped world, so their positions can be computed. Tests of the mix call UseLoopback first
 * and then compare peaks on the left and right.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;

constexpr int Rate = 8000;

// Makes a mono sine. The peak of 32000 stays within the 16-bit range, so the cast cannot overflow.
std::shared_ptr<AudioClip> Tone(float hertz, float seconds) {
    std::vector<std::int16_t> samples(ToInt(seconds * Rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(32000 * std::sin(2 * Pi * hertz * static_cast<float>(i) / Rate));
    return std::make_shared<AudioClip>(std::move(samples), 1, Rate);
}

class Audio : public World {
protected:
    Ref<AudioSource> Source(std::shared_ptr<AudioClip> clip) {
        const Ref<AudioSource> source = Node::Create("Speaker")->Add<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }

    /// The peaks on the left and the right, once the changes of this frame have faded in.
    Vec2 Listen(AudioDevice& device) {
        Step();
        // This first block is thrown away, as it still holds the fade from the old settings.
        device.Render(2048);
        const std::vector<float> samples = device.Render(512);
        Vec2 peaks;
        for (std::size_t i = 0; i < samples.size(); i += 2)
            peaks = glm::max(peaks, glm::abs(Vec2(samples[i], samples[i + 1])));
        return peaks;
    }
};

TEST_F(Audio, LoadsWavAndNamesABrokenClip) {
    using namespace std::string_literals;
    // The suffix makes a std::string of the full length; as a plain C string it would end at the
    // first zero byte.
    const std::string wav =
        "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\1\0\2\0\x40\x1f\0\0\0\0\0\0\4\0\x10\0"
        "data\x08\0\0\0\1\0\xff\xff\3\0\4\0"s;
    PutFile("a.wav", wav);
    const auto clip = The<Assets>().Load<AudioClip>("a.wav");
    EXPECT_THAT(clip->Samples(), testing::ElementsAre(1, -1, 3, 4));
    // The four samples are two pairs for two channels, hence 2 / 8000 s.
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f / 8000);

    // Cuts the file at every length from empty to one byte short, and each cut must fail with an
    // error that names the file.
    for (std::size_t length = 0; length < wav.size(); ++length) {
        PutFile("cut.wav", wav.substr(0, length));
        EXPECT_THAT([] { The<Assets>().Find("cut.wav"); }, FailsWith("cut.wav: "));
    }
    PutFile("b.ogg", "OggS and no more");
    EXPECT_THAT([] { The<Assets>().Find("b.ogg"); }, FailsWith("b.ogg: not an Ogg"));
}

TEST_F(Audio, InSilenceSoundsTakeTheirTimeWhateverTheTimeScale) {
    The<Time>().SetScale(0);
    const Ref<AudioSource> source = Source(Tone(440, 1));
    source->pitch = 2;
    // At pitch 2 the 0.2 s of running add 0.4 s, so the pause falls at 0.6. Resumed, 0.15 s more
    // lead to 0.9, still inside the 1 s clip, and the next 0.1 s pass its end.
    source->SetPlayTime(0.2f);
    source->Play();
    Run(0.2s);
    source->Pause();
    Run(1s);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->PlayTime(), 0.6, 1e-3);
    source->Play();
    Run(0.15s);
    EXPECT_TRUE(source->IsPlaying());
    Run(0.1s);
    EXPECT_FALSE(source->IsPlaying());

    source->loop = true;
    source->Play();
    Run(0.7s);
    // 0.7 s at pitch 2 are 1.4 s of sound, which wraps to 0.4.
    EXPECT_NEAR(source->PlayTime(), 0.4, 1e-3);
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Audio, AOneShotAtAPointRemovesItsNode) {
    AudioSource::PlayAt(Tone(440, 0.5f), {});
    Run(0.4s);
    EXPECT_EQ(The<Scene>().RootCount(), 1);
    Run(0.2s);
    EXPECT_EQ(The<Scene>().RootCount(), 0);
}

TEST_F(Audio, TheMixFollowsVolumePanAndPlace) {
    AudioDevice& device = The<Mixer>().UseLoopback();
    const Ref<AudioSource> source = Source(Tone(400, 1));
    // Looping keeps the tone from running out during the repeated renders.
    source->loop = true;
    source->Play();
    const Vec2 full = Listen(device);
    EXPECT_GT(full.x, 0.3f);
    EXPECT_NEAR(full.x, full.y, 0.01);

    source->volume = 0.5f;
    EXPECT_NEAR(Listen(device).x, full.x / 2, 0.02);
    source->pan = -1;
    const Vec2 left = Listen(device);
    EXPECT_GT(left.x, 4 * left.y);

    Node::Create("Ear")->Add<AudioListener>()->Owner().SetPosition({10, 0, 0});
    source->spatialBlend = 1;
    // Without this the jump to the new place would count as speed and change the pitch.
    source->dopplerLevel = 0;
    source->Owner().SetPosition({14, 0, 0});
    // The source is 4 units to the listener's right, so the right channel now carries a quarter of
    // the peak that the left had.
    EXPECT_NEAR(Listen(device).y, left.x / 4, 0.02);
    DestroyNow(source);
    EXPECT_LT(Listen(device).y, 0.001f);
}

TEST_F(Audio, TheMostImportantVoicesKeepTheChannels) {
    AudioDevice& device = The<Mixer>().UseLoopback();
    const Ref<AudioSource> crowd = Source(nullptr);
    // Fills every channel with a voice of volume 0. They are silent but still hold their channels,
    // so the soloist of equal priority is not heard until its number drops to 0, the more
    // important end.
    for (int i = 0; i < AudioDevice::ChannelCount; ++i)
        crowd->PlayOneShot(Tone(400, 1), 0);
    const Ref<AudioSource> soloist = Source(Tone(400, 1));
    soloist->Play();
    EXPECT_LT(Listen(device).x, 0.001f);
    soloist->priority = 0;
    EXPECT_GT(Listen(device).x, 0.3f);
}

// The card plays on while the game sleeps, at the pitch that it was given last.
TEST_F(Audio, ARecedingSourceRunsSlowerAndAtItsOwnPitchOnceItStops) {
    const Ref<AudioSource> source = Source(Tone(400, 2));
    source->spatialBlend = 1;
    source->Play();
    for (int frame = 0; frame < 60; ++frame) {
        // Moving away this fast halves the pitch, so the play time advances by only about 0.5 s.
        source->Owner().SetPosition({343 * FrameTime * static_cast<float>(frame), 0, 0});
        Step();
    }
    EXPECT_NEAR(source->PlayTime(), 0.5, 0.02);
    EXPECT_EQ(world->SecondsToNextFrame(), 0) << "a frame finds it still before the game sleeps";
    Step();
    // With the source at rest the pitch is 1 again, and the time until the clip ends equals the
    // sound that is left.
    EXPECT_NEAR(world->SecondsToNextFrame(), 2 - source->PlayTime(), 1e-3);
}

TEST_F(Audio, TheSpectrumPeaksAtTheTone) {
    const Ref<AudioSource> source = Source(Tone(1000, 1));
    // Filled with 7 to show that a silent source overwrites the bins with zeros.
    std::vector<float> bins(256, 7);
    source->GetSpectrum(bins, 0);
    EXPECT_THAT(bins, testing::Each(0));

    source->Play();
    Run(0.5s);
    source->GetSpectrum(bins, 1);
    // 256 bins share the 4000 Hz below half the sample rate, 15.625 Hz each, so 1000 Hz falls in
    // bin 64. The height is the tone's amplitude, 32000 / 32768 = 0.977.
    EXPECT_NEAR(bins[64], 0.977, 0.01);
    EXPECT_LT(bins[70], 0.001f);
}

}  // namespace
