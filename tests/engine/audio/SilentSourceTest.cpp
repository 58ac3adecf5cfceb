// Sources without an audio system: game logic still sees their state.
#include "SignalFeatures.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::AudioSource;

// Drives a source on a runtime with no audio system installed and checks the state game code can
// read. Playing time is advanced by running frames, so each expectation follows from clip length,
// pitch and the game seconds run so far.
class SilentSource : public ::testing::Test {
protected:
    engine::Runtime rt;
    AudioSource& source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
    engine::AudioClipPtr halfSecond = audiotest::Sine(440, 0.5);
};

TEST_F(SilentSource, KeepsSettingsWithinRange) {
    source.SetClip(halfSecond);
    source.SetLoop(true);
    source.SetPitch(1.7f);
    source.SetMute(true);
    source.SetPitch(std::numeric_limits<float>::quiet_NaN());  // ignored
    EXPECT_EQ(source.clip(), halfSecond);
    EXPECT_TRUE(source.loop());
    EXPECT_FLOAT_EQ(source.pitch(), 1.7f);
    EXPECT_TRUE(source.mute());

    // Pairs of given and kept volume: values are clamped to 0 to 1, and NaN becomes 0, whereas a
    // NaN pitch leaves the old pitch in place.
    const std::pair<float, float> volumes[] = {
        {0.3f, 0.3f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [given, kept] : volumes) {
        source.SetVolume(given);
        EXPECT_FLOAT_EQ(source.volume(), kept) << given;
    }
}

TEST_F(SilentSource, PlaysForAsLongAsTheClipLasts) {
    source.SetClip(halfSecond);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Checked on both sides of the 0.5 s end, at 0.4 s and 0.6 s, leaving room for the frame step.
    rt.RunFor(0.4, 0.02f);
    EXPECT_TRUE(source.isPlaying());
    rt.RunFor(0.2, 0.02f);
    EXPECT_FALSE(source.isPlaying());

    source.SetPitch(2.0f);  // twice as fast: over in a quarter second
    source.PlayOneShot(halfSecond);
    // Pitch shortens one-shots too: 0.5 s at double speed ends at 0.25 s, between the checks at
    // 0.2 s and 0.3 s.
    rt.RunFor(0.2, 0.02f);
    EXPECT_TRUE(source.isPlaying());
    rt.RunFor(0.1, 0.02f);
    EXPECT_FALSE(source.isPlaying());

    source.SetLoop(true);
    source.Play();
    // The pitch is still 2, so 3 s covers about twelve passes; only Stop ends the loop.
    rt.RunFor(3.0, 0.05f);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentSource, SwitchingOnWithPlayOnAwakeStartsItAndSwitchingOffStopsIt) {
    source.SetEnabled(false);
    source.playOnAwake = true;
    source.SetClip(halfSecond);
    source.SetLoop(true);
    // Setting the flag, clip and loop on a disabled source must not start it; enabling does.
    EXPECT_FALSE(source.isPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
