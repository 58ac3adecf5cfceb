// Choosing an output: the fallback to silence and the headless output.
#include "SignalFeatures.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <string>

namespace {

using engine::AudioOutput;
using engine::AudioSystem;

// Installs an audio system on a fresh runtime and checks which output it ends up with, using the
// log to count complaints. Tests note the last log number first and pass it here, so warnings from
// earlier work stay out of the count. The null output is driven by running game frames, and the
// name functions are checked without any runtime.
int WarningsSince(std::int64_t mark) {
    int n = 0;
    for (const auto& line : engine::Log::Since(mark)) n += line.level == engine::LogLevel::Warning;
    return n;
}

TEST(AudioOutputChoice, AnUnopenableDeviceFallsBackToNullWithOneWarningAndNoLibrarySpew) {
    // A real backend whose device is missing, as on a machine without a sound card: ALSA, told
    // to open a PCM that does not exist, prints its own errors unless the probe is quiet.
    const std::string conf = testing::TempDir() + "starlap-no-sound-" + std::to_string(getpid()) + ".conf";
    std::ofstream(conf) << "[general]\ndrivers = alsa\n[alsa]\ndevice = starlap-no-such-pcm\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    unsetenv("ALSOFT_LOGLEVEL");
    engine::Runtime rt;
    const auto mark = engine::Log::LastNumber();
    testing::internal::CaptureStderr();
    auto& audio = AudioSystem::Install(rt, AudioOutput::Default);
    const std::string spew = testing::internal::GetCapturedStderr();
    EXPECT_EQ(spew.find("ALSA lib"), std::string::npos) << spew;
    EXPECT_EQ(spew.find("AL lib"), std::string::npos) << spew;
    EXPECT_EQ(audio.requested(), AudioOutput::Default);
    EXPECT_EQ(audio.output(), AudioOutput::Null);
    EXPECT_EQ(WarningsSince(mark), 1);
    EXPECT_EQ(&AudioSystem::Install(rt, AudioOutput::Default), &audio) << "one system per runtime";
    EXPECT_EQ(AudioSystem::Current(), &audio);
}

bool SoundServerClientLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libpulse") != std::string::npos) return true;
    }
    return false;
}

// The null output keeps time with the game, so sounds end and their voices come back, without
// ever opening OpenAL (nor, through it, the sound server's client).
TEST(AudioOutputChoice, NullOutputPlaysInGameTimeWithoutOpeningASoundLibrary) {
    unsetenv("ALSOFT_DRIVERS");  // let OpenAL probe everything, were it ever asked
    const int opened = engine::AudioDevice::openedCount();
    engine::Runtime rt;
    auto& audio = AudioSystem::Install(rt, AudioOutput::Null);
    EXPECT_FALSE(audio.hasDevice());
    auto& source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    for (int i = 0; i < 3; ++i) source.PlayOneShot(audiotest::Sine(440, 0.2));
    EXPECT_EQ(audio.voices().lock()->activeCount(), 3u);
    rt.RunFor(0.1, 1.0f / 60);
    EXPECT_TRUE(source.isPlaying());
    rt.RunFor(0.2, 1.0f / 60);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.voices().lock()->activeCount(), 0u);
    EXPECT_EQ(engine::AudioDevice::openedCount(), opened);
    EXPECT_FALSE(SoundServerClientLoaded());

    const auto mark = engine::Log::LastNumber();
    EXPECT_TRUE(audio.RenderSamples(100).empty()) << "only the loopback output renders on demand";
    EXPECT_EQ(WarningsSince(mark), 1);
}

TEST(AudioOutputChoice, NamesRoundTrip) {
    for (AudioOutput o : {AudioOutput::Default, AudioOutput::Null, AudioOutput::Loopback}) {
        AudioOutput parsed{};
        ASSERT_TRUE(engine::ParseAudioOutput(engine::AudioOutputName(o), parsed));
        EXPECT_EQ(parsed, o);
    }
    // Starts from a known value so that a failed parse writing to its output would show.
    AudioOutput untouched = AudioOutput::Loopback;
    EXPECT_FALSE(engine::ParseAudioOutput("speakers", untouched));
    EXPECT_EQ(untouched, AudioOutput::Loopback);
}

}  // namespace

namespace {

// The window's sound device opens after the first frame (once the window has shown it, at the
// start of the second); what started before carries on.
TEST(AudioOutputChoice, ADeviceOpenedAfterTheFirstFrameTakesOverTheSoundsAlreadyPlaying) {
    setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL's own silent backend stands in for a sound card
    engine::Runtime rt;
    auto& audio = AudioSystem::InstallOpeningAfterFirstFrame(rt);
    EXPECT_FALSE(audio.hasDevice()) << "nothing is probed before the first frame";
    auto& source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    source.SetClip(audiotest::Sine(440, 0.5));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(audiotest::Sine(660, 0.05));
    rt.Frame(1.0f / 60.0f);
    EXPECT_FALSE(audio.hasDevice()) << "the first picture is presented after the frame ends, before any probing";
    rt.Frame(1.0f / 60.0f);
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_EQ(audio.output(), AudioOutput::Default);
    EXPECT_TRUE(source.isPlaying());
    rt.RunFor(0.2, 1.0f / 60);
    EXPECT_TRUE(source.isPlaying()) << "the looping clip kept its voice across the switch";
    source.SetLoop(false);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.voices().lock()->activeCount(), 0u);
}

}  // namespace
