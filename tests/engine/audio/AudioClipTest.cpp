// Loading clips by resource path: formats, caching, and what a bad path does.
#include "SignalFeatures.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

// A throwaway asset root with a sounds/ folder, restored afterwards.
class ClipFiles : public ::testing::Test {
protected:
    // Captured while the fixture is constructed, before SetUp switches the root, so TearDown has
    // the earlier root to put back.
    fs::path previous = engine::Paths::AssetRoot();
    // Per process too: several checkouts may run the suite at once on one machine.
    fs::path root = fs::path(::testing::TempDir()) /
                    ("starlap_clips_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                     std::to_string(getpid()));

    // Starts from an empty folder, since an aborted run may have left files behind. The cache is
    // cleared because clips are looked up by paths relative to the root: a clip loaded earlier as
    // "sounds/a" could otherwise answer for this test's file.
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "sounds");
        std::ofstream(root / "manifest.json") << "{}";
        engine::Paths::SetAssetRoot(root);
        AudioClip::ClearCache();
    }
    // Clearing the cache keeps clips made from the throwaway files from reaching later tests under
    // the same paths.
    void TearDown() override {
        engine::Paths::SetAssetRoot(previous);
        AudioClip::ClearCache();
        fs::remove_all(root);
    }

    // Half-scale 440 Hz tone in every channel.
    void WriteTone(const std::string& file, int format, int channels, int rate, double seconds) {
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* f = sf_open((root / "sounds" / file).c_str(), SFM_WRITE, &info);
        // A fatal assertion returns from this helper only; the calling test carries on without the
        // file.
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        const auto frames = static_cast<std::size_t>(seconds * rate);
        std::vector<float> pcm(frames * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            // Samples are interleaved, so dividing by the channel count gives the frame index: in
            // stereo, i = 6 and i = 7 both belong to frame 3 and get the same value. Zero seconds
            // gives no frames, hence a file with a header but no sound.
            pcm[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i / channels) / rate));
        }
        sf_writef_float(f, pcm.data(), static_cast<sf_count_t>(frames));
        sf_close(f);
    }

    // Counts warnings logged after number `since` whose text contains `path`. The match is by
    // substring, so a path that begins another tested path would count that one's warnings too.
    static int WarningsAbout(std::int64_t since, const std::string& path) {
        int n = 0;
        for (const auto& line : engine::Log::Since(since)) {
            if (line.level == engine::LogLevel::Warning && line.text.find(path) != std::string::npos) ++n;
        }
        return n;
    }
};

TEST_F(ClipFiles, DecodesEachFormatByResourcePath) {
    struct Case {
        const char* file;
        const char* path;
        int format, channels, rate;
    };
    // The first three paths leave out the extension and the last one spells it out; both forms
    // must find the file.
    const Case cases[] = {
        {"a.wav", "sounds/a", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050},
        {"b.ogg", "sounds/b", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
        {"c.flac", "sounds/c", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 48000},
        {"d.wav", "sounds/d.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050},
    };
    for (const Case& c : cases) {
        WriteTone(c.file, c.format, c.channels, c.rate, 0.5);
        auto clip = AudioClip::Load(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->channels(), c.channels) << c.path;
        EXPECT_EQ(clip->frequency(), c.rate) << c.path;
        EXPECT_NEAR(clip->length(), 0.5, 0.01) << c.path;
        std::vector<float> firstChannel;
        // Steps a whole frame at a time to pick out the first channel, and dividing by 32768
        // brings 16-bit samples into the range -1 to 1.
        for (std::size_t i = 0; i < clip->samples().size(); i += static_cast<std::size_t>(c.channels)) {
            firstChannel.push_back(clip->samples()[i] / 32768.0f);
        }
        // A sine of amplitude 0.5 has an RMS of 0.5 / √2, about 0.354; decoding at full scale
        // would give about 0.707.
        EXPECT_NEAR(audiotest::Rms(firstChannel), 0.5 / std::sqrt(2.0), 0.01) << c.path << " decoded at the wrong scale";
        EXPECT_NEAR(audiotest::FrequencyHz(firstChannel, c.rate), 440, 5) << c.path;
        EXPECT_EQ(AudioClip::Load(c.path), clip) << "a second load shares the cached clip";
    }
}

// Covers a missing file, undecodable bytes, six channels and a clip without frames. Each path is
// loaded six times, twice in each of three rounds, yet may log only one warning, and the source
// must accept the empty clip from both SetClip and PlayOneShot.
TEST_F(ClipFiles, UnusablePathsPlayNothingAndWarnOncePerPath) {
    std::ofstream(root / "sounds" / "garbage.wav") << "this is not a sound";
    WriteTone("surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 22050, 0.1);
    WriteTone("empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.0);

    engine::Runtime rt;
    auto& audio = engine::AudioSystem::Install(rt, engine::AudioOutput::Loopback);
    auto& source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    for (const char* path : {"sounds/absent", "sounds/garbage", "sounds/surround", "sounds/empty"}) {
        const auto mark = engine::Log::LastNumber();
        for (int play = 0; play < 3; ++play) {
            source.SetClip(AudioClip::Load(path));
            source.Play();
            source.PlayOneShot(AudioClip::Load(path));
        }
        EXPECT_FALSE(source.clip()) << path;
        EXPECT_FALSE(source.isPlaying()) << path;
        EXPECT_EQ(WarningsAbout(mark, path), 1) << path;
    }
    // After 24 play calls, the rendered mix must still be silent.
    EXPECT_LT(audiotest::Rms(audio.RenderSamples(4800)), 1e-4);
}

// Load hands the clip back before its samples are decoded; a sound played at once still plays
// whole, on a device as on the null mixer.
TEST_F(ClipFiles, AClipPlayedStraightAfterLoadingPlaysWholeOnceDecoded) {
    WriteTone("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 20.0);
    for (auto output : {engine::AudioOutput::Loopback, engine::AudioOutput::Null}) {
        SCOPED_TRACE(engine::AudioOutputName(output));
        // Without this the second pass could get the clip already decoded in the first, and would
        // no longer test playing before the samples are ready.
        AudioClip::ClearCache();
        engine::Runtime rt;
        auto& audio = engine::AudioSystem::Install(rt, output);
        auto& source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
        source.SetClip(AudioClip::Load("sounds/music"));
        ASSERT_TRUE(source.clip());
        source.Play();
        EXPECT_TRUE(source.isPlaying()) << "a voice waiting for its samples counts as playing";
        EXPECT_EQ(source.clip()->frames(), 20u * 44100u) << "the length comes from the file's header";
        rt.Frame(1.0f / 60.0f);
        EXPECT_TRUE(source.isPlaying());
        // Only the loopback pass forces the decode to finish, because only that output can render
        // samples to check; the null pass checks the playing state alone.
        if (output == engine::AudioOutput::Loopback) {
            source.clip()->samples();  // waits for the decode
            rt.Frame(1.0f / 60.0f);    // the voice begins once its samples are in
            EXPECT_TRUE(source.isPlaying());
        }
        if (output == engine::AudioOutput::Loopback) {
            EXPECT_GT(audiotest::Rms(audio.RenderSamples(4800)), 0.1);
        }
    }
}

// 100 samples in two channels make 50 whole frames, while 101 leave half a frame over and are
// refused. No samples, a zero rate and zero channels are refused as well, each giving an empty
// clip.
TEST(ClipMemory, MadeInCodeOnlyWithASaneLayout) {
    EXPECT_TRUE(AudioClip::FromSamples("ok", std::vector<std::int16_t>(100), 2, 22050));
    EXPECT_FALSE(AudioClip::FromSamples("odd", std::vector<std::int16_t>(101), 2, 22050));
    EXPECT_FALSE(AudioClip::FromSamples("empty", {}, 1, 22050));
    EXPECT_FALSE(AudioClip::FromSamples("rate", std::vector<std::int16_t>(100), 1, 0));
    EXPECT_FALSE(AudioClip::FromSamples("channels", std::vector<std::int16_t>(100), 0, 22050));
}

}  // namespace
