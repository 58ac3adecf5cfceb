// What a source really sounds like, rendered through the loopback device.
#include "SignalFeatures.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace audiotest;
using engine::AudioSource;
using engine::AudioSystem;

// Plays generated sines through a source and measures what the loopback output renders, mostly as
// loudness ratios and pitch estimates. Time moves only when a test renders, so calls to Hear whose
// result is dropped are there to advance playback. Tests therefore depend on the running total of
// seconds heard since a clip started.
constexpr int Rate = AudioSystem::LoopbackRate;
// An RMS ceiling for silence, far below the 0.35 or so of a half-scale sine.
constexpr double Silent = 1e-4;

class LoopbackPlayback : public ::testing::Test {
protected:
    // Declaration order matters: the system is installed on the runtime, and the source is created
    // once both exist.
    engine::Runtime rt;
    AudioSystem& audio = AudioSystem::Install(rt, engine::AudioOutput::Loopback);
    AudioSource& source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();

    std::vector<float> Hear(double seconds) { return Left(audio.RenderSamples(static_cast<int>(seconds * Rate))); }
};

TEST_F(LoopbackPlayback, ClipSoundsAtItsPitchUntilItsEnd) {
    ASSERT_EQ(audio.output(), engine::AudioOutput::Loopback);
    source.SetClip(Sine(440, 0.3));
    source.Play();
    auto heard = Hear(0.2);
    EXPECT_GT(Rms(heard), 0.1);
    // 0.2 s of 440 Hz holds about 176 sign changes. Missing one shifts the estimate by 2.5 Hz,
    // well within the 13 Hz allowed.
    EXPECT_NEAR(FrequencyHz(heard, Rate), 440, 440 * 0.03);
    EXPECT_TRUE(source.isPlaying());

    Hear(0.15);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Rms(Hear(0.1)), Silent);
}

TEST_F(LoopbackPlayback, LoopSoundsWithoutGapsUntilSwitchedOff) {
    source.SetClip(Sine(440, 0.1));  // exactly 44 cycles: the seam is smooth
    source.SetLoop(true);
    source.Play();
    auto heard = Hear(0.5);
    const double whole = Rms(heard);
    // Loudness is checked window by window because a short gap would hardly move the RMS of the
    // whole stretch. A last partial window is left out.
    for (std::size_t at = 0; at + 480 <= heard.size(); at += 480) {
        std::vector<float> window(heard.begin() + static_cast<long>(at), heard.begin() + static_cast<long>(at + 480));
        ASSERT_GT(Rms(window), 0.8 * whole) << "gap at " << at << " samples";
    }
    EXPECT_TRUE(source.isPlaying());

    source.SetLoop(false);  // finishes the pass it is in
    // One pass takes 0.1 s, so 0.15 s is enough to finish it from any position.
    Hear(0.15);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(LoopbackPlayback, VolumePitchAndMuteApplyToWhatIsPlaying) {
    struct Case {
        const char* what;
        float volume, pitch;
        bool mute;
        double loudness, hz;
    };
    // The rows run in order on one sounding loop, so each also proves that the settings of the row
    // before are replaced. The last one shows sound returning after the mute.
    const Case cases[] = {
        {"full", 1.0f, 1.0f, false, 1.0, 440},         {"half volume", 0.5f, 1.0f, false, 0.5, 440},
        {"quarter volume", 0.25f, 1.0f, false, 0.25, 440}, {"octave up", 1.0f, 2.0f, false, 1.0, 880},
        {"octave down", 1.0f, 0.5f, false, 1.0, 220},   {"muted", 1.0f, 1.0f, true, 0.0, 0},
        {"unmuted at half", 0.5f, 1.0f, false, 0.5, 440},
    };
    source.SetClip(Sine(440, 0.1));
    source.SetLoop(true);
    source.Play();
    // Dividing by this level cancels any constant gain of the mixer, leaving only the effect of
    // the settings.
    const double reference = Rms(Hear(0.2));
    for (const Case& c : cases) {
        source.SetVolume(c.volume);
        source.SetPitch(c.pitch);
        source.SetMute(c.mute);
        Hear(0.05);  // the mixer fades changes in over a few milliseconds
        auto heard = Hear(0.2);
        EXPECT_NEAR(Rms(heard) / reference, c.loudness, 0.05) << c.what;
        // Silence has no pitch to measure.
        if (c.loudness > 0) {
            EXPECT_NEAR(FrequencyHz(heard, Rate), c.hz, c.hz * 0.03) << c.what;
        }
    }
}

// Two effects in quick succession overlap; the second one's volume change reaches the first,
// which is still sounding.
TEST_F(LoopbackPlayback, OneShotsOverlapAndAllFollowTheSourceVolume) {
    source.PlayOneShot(Sine(440, 1.0));
    const double one = Rms(Hear(0.1));
    source.PlayOneShot(Sine(660, 0.3));
    Hear(0.01);
    const double both = Rms(Hear(0.1));
    // Tones of different pitch add in power, so two equal ones are the square root of two, about
    // 1.41, times as loud as one. Had the second replaced the first, the ratio would be 1.
    EXPECT_NEAR(both / one, std::sqrt(2.0), 0.15) << "the second one-shot must add to the first";

    source.SetVolume(0.25f);
    Hear(0.02);
    EXPECT_NEAR(Rms(Hear(0.1)) / both, 0.25, 0.03);
    Hear(0.1);  // the short one has ended; the long one still sounds at the new volume
    // By now 0.43 s have been rendered. The short tone began at 0.1 s and ended at 0.4 s; the long
    // one runs to 1.0 s, past this stretch.
    auto rest = Hear(0.2);
    EXPECT_NEAR(Rms(rest) / one, 0.25, 0.03);
    EXPECT_NEAR(FrequencyHz(rest, Rate), 440, 440 * 0.03);

    source.SetMute(true);
    Hear(0.02);
    EXPECT_LT(Rms(Hear(0.05)), Silent);
    // Unmuting before the stop matters: the silence below then comes from Stop, with 0.3 s of the
    // long tone still unplayed.
    source.SetMute(false);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Rms(Hear(0.1)), Silent);
}

TEST_F(LoopbackPlayback, PlayRestartsTheClipWithoutStackingAndLeavesOneShots) {
    source.SetClip(Sine(440, 1.0));
    source.Play();
    const double one = Rms(Hear(0.1));
    // Restarts that stacked would raise the level well above the single clip's; a ratio near 1
    // means one copy is sounding.
    source.Play();
    source.Play();
    EXPECT_NEAR(Rms(Hear(0.1)) / one, 1.0, 0.1);

    source.PlayOneShot(Sine(660, 1.0));
    Hear(0.01);
    source.Play();
    // The restarted clip and the surviving one-shot together give about 1.41; a restart that cut
    // the one-shot would give 1.
    EXPECT_NEAR(Rms(Hear(0.1)) / one, std::sqrt(2.0), 0.15);
}

TEST_F(LoopbackPlayback, SwitchingTheComponentStartsAndStopsIt) {
    // Switched off first, so that setting playOnAwake and the clip starts nothing until the source
    // is enabled.
    source.SetEnabled(false);
    source.playOnAwake = true;
    source.SetClip(Sine(440, 0.1));
    source.SetLoop(true);

    const auto mark = engine::Log::LastNumber();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(engine::Log::Since(mark).size(), 1u) << "playing a switched-off source is reported";

    source.SetEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(Rms(Hear(0.05)), 0.05);

    // Deactivating the owning object must act like disabling the component, and reactivating it
    // starts the sound again through playOnAwake.
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Rms(Hear(0.05)), Silent);
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());

    engine::GameObject::Destroy(source.gameObject());
    // Runs a frame before looking at the result. From here only the audio system is asked, as
    // source refers to a component of the destroyed object.
    rt.Frame(0.02f);
    EXPECT_LT(Rms(Hear(0.05)), Silent);
    EXPECT_EQ(audio.voices().lock()->activeCount(), 0u);
}

TEST_F(LoopbackPlayback, PausedOutputIsSilentAndKeepsItsPlace) {
    source.SetClip(Sine(440, 0.3));
    source.Play();
    Hear(0.1);
    audio.SetPaused(true);
    // The pause outlasts the 0.2 s left of the clip, so a position that kept advancing would reach
    // the end. Samples must be exactly zero here, not merely quiet.
    auto paused = Hear(1.0);
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(source.isPlaying());

    audio.SetPaused(false);
    EXPECT_GT(Rms(Hear(0.15)), 0.1) << "the clip goes on where it was";
    // 0.15 s and 0.1 s after the pause together pass the 0.2 s that remained.
    Hear(0.1);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
