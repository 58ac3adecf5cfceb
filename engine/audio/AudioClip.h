// AudioClip: a decoded sound, kept in memory as 16-bit PCM (mono or stereo). Clips come from
// files under the asset root, named by resource path ("sounds/ui_click" finds
// assets/sounds/ui_click.ogg, .wav or .flac), and are cached: every source playing a clip
// shares one copy. A path that cannot be loaded yields no clip, which plays nothing; it is
// reported once per path, not on every play.
//
// Load reads the file's header at once and decodes the samples on a worker thread, so a scene
// that loads its music does not wait for it (an OGG of a minute takes milliseconds). ready()
// tells whether the samples are in; samples() waits for them; frames() and length() come from
// the header. Voices started before a clip is ready begin when it is (see VoicePool).
//
// With decoding on demand (the null output: no device will ever play a sample) the samples are
// decoded only if something asks for them; the null mixer keeps time from the header alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Cached by asset root and path; null (with one warning per path) when missing or unreadable.
    static AudioClipPtr Load(const std::string& resourcePath);
    // Decodes one file, uncached; null with `error` filled when it cannot be used.
    static AudioClipPtr Decode(const std::filesystem::path& file, std::string name, std::string& error);
    // A clip made in code (tests, generated tones). Null when the layout makes no sense.
    static AudioClipPtr FromSamples(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                    int sampleRate);
    // Forgets every cached clip and every missing path (so a missing path warns again).
    static void ClearCache();
    // Clips loaded from now on decode their samples only when asked for them (samples()).
    static void DecodeOnDemand(bool onDemand);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // The samples are decoded, or will be the moment they are asked for (never blocks).
    bool ready() const;
    std::size_t frames() const { return frames_; }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(frames()) / frequency_; }
    // Waits for the decode when it is still running; empty when it failed (logged).
    const std::vector<std::int16_t>& samples() const;

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
    AudioClip(std::string name, int channels, int frequency);
    static AudioClipPtr LoadUncached(const std::filesystem::path& root, const std::string& resourcePath);
    void Wait() const;

    std::string name_;
    std::vector<std::int16_t> samples_;
    std::size_t frames_ = 0;  // from the header (or the samples of a clip made in memory)
    int channels_ = 1;
    int frequency_ = 44100;
    mutable std::shared_future<void> decoded_;  // invalid: made in memory, always ready
};

}  // namespace engine
