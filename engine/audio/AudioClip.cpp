#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/platform/OutsideFile.h"
#include "engine/platform/Paths.h"

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Longer files are almost certainly not game sounds; refusing them keeps a stray file from
// eating memory.
constexpr double MaxSeconds = 600.0;
std::atomic<bool> g_decodeOnDemand{false};
constexpr int MinRate = 8000;
constexpr int MaxRate = 192000;
const char* const Extensions[] = {".ogg", ".wav", ".flac"};

// Guards g_cache. Load holds it while decoding, so two threads asking for the same new clip decode
// it once, and other loads wait meanwhile.
std::mutex g_cacheMutex;
std::map<std::string, AudioClipPtr> g_cache;  // a null entry remembers a missing path

// The length limit scales with the rate: at 48000 Hz, 600 seconds allow 28,800,000 frames. An
// empty clip is refused as well.
bool LayoutIsSane(int channels, int rate, double frames) {
    return (channels == 1 || channels == 2) && rate >= MinRate && rate <= MaxRate && frames > 0 &&
           frames <= MaxSeconds * rate;
}

std::int16_t ToPcm16(float v) {
    // This test must come first: clamp lets a NaN through, and lround has no defined result for
    // it.
    if (!std::isfinite(v)) return 0;
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives
    // 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// Reads to the end rather than trusting the header's frame count, which compressed formats
// only estimate.
std::vector<std::int16_t> ReadAll(SNDFILE* f, int channels, double maxFrames) {
    std::vector<std::int16_t> out;
    // sf_readf_float counts frames, not samples, so the buffer needs 4096 floats for mono and 8192
    // for stereo.
    std::vector<float> chunk(4096 * static_cast<std::size_t>(channels));
    for (;;) {
        sf_count_t got = sf_readf_float(f, chunk.data(), 4096);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got * channels; ++i) out.push_back(ToPcm16(chunk[static_cast<std::size_t>(i)]));
        // Checked after each block, so an overlong file holds at most one block beyond the limit
        // in memory. The empty result is what Decode reports as an error.
        if (static_cast<double>(out.size()) / channels > maxFrames) return {};
    }
    return out;
}

// The file a resource path names: the path itself when it carries an extension, else the
// first of the known extensions that exists.
std::optional<fs::path> Resolve(const fs::path& root, const std::string& resourcePath) {
    // With an error code the file tests return false instead of throwing, so an inaccessible path
    // counts as absent.
    std::error_code ec;
    fs::path base = root / resourcePath;
    // A dotted name that is not itself a file still goes on to the loop: "step.1" is tried as
    // "step.1.ogg" and so on.
    if (base.has_extension() && fs::is_regular_file(base, ec)) return base;
    for (const char* ext : Extensions) {
        fs::path candidate = base;
        // += extends the file name itself, where / would add a new path component.
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// A scene loads its sounds all at once, a dozen decodes in parallel: at the lowest priority
// they take the cores only when the frame loop leaves them idle, so they never hold up the
// first picture. A voice that starts early waits for its clip either way.
void YieldToForeground() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);  // this thread only; failure is harmless
}

}  // namespace

// The header is checked here, so a file that is not a usable sound gives no clip at once; the
// samples follow on a worker thread.
AudioClipPtr AudioClip::LoadUncached(const fs::path& root, const std::string& resourcePath) {
    auto file = Resolve(root, resourcePath);
    if (!file) {
        Log::Warning("audio: sound '{}' not found under {} (tried .ogg, .wav, .flac); it will play nothing",
                     resourcePath, root.string());
        return nullptr;
    }
    // The sound library opens whatever it is given: a pipe would stop the game waiting for a writer.
    if (auto kind = OutsideFile::KindOf(*file); kind != FileKind::Regular) {
        Log::Warning("audio: sound '{}' cannot be used ('{}' is {}, not a regular file); it will play nothing", resourcePath,
                     file->string(), OutsideFile::Describe(kind));
        return nullptr;
    }
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> f(sf_open(file->c_str(), SFM_READ, &info));
    std::string error;
    if (!f) {
        error = sf_strerror(nullptr);
    } else if (!LayoutIsSane(info.channels, info.samplerate, 1.0)) {
        error = fmt::format("{} channels at {} Hz; mono or stereo at {}..{} Hz needed", info.channels, info.samplerate, MinRate, MaxRate);
    } else if (info.frames <= 0) {
        error = "no audio data";
    }
    if (!error.empty()) {
        Log::Warning("audio: sound '{}' cannot be used ({}); it will play nothing", resourcePath, error);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(resourcePath, info.channels, info.samplerate));
    clip->frames_ = static_cast<std::size_t>(std::min<double>(static_cast<double>(info.frames), MaxSeconds * info.samplerate));
    AudioClip* target = clip.get();
    // The clip's destructor waits for this task, so the raw pointer outlives it.
    const auto policy = g_decodeOnDemand.load() ? std::launch::deferred : std::launch::async;
    clip->decoded_ = std::async(policy, [target, file = std::move(f), name = resourcePath, policy]() mutable {
                         if (policy == std::launch::async) YieldToForeground();
                         target->samples_ = ReadAll(file.get(), target->channels_, MaxSeconds * target->frequency_);
                         file.reset();
                         if (target->samples_.empty()) {
                             Log::Warning("audio: sound '{}' has no audio data, or more than ten minutes; it plays nothing", name);
                         }
                     }).share();
    return clip;
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {
    frames_ = samples_.size() / static_cast<std::size_t>(std::max(channels_, 1));
}

AudioClip::AudioClip(std::string name, int channels, int frequency) : name_(std::move(name)), channels_(channels), frequency_(frequency) {}

// A decode on demand never asked for is simply not run.
AudioClip::~AudioClip() {
    if (decoded_.valid() && decoded_.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) return;
    Wait();
}

void AudioClip::DecodeOnDemand(bool onDemand) { g_decodeOnDemand = onDemand; }

void AudioClip::Wait() const {
    if (decoded_.valid()) decoded_.wait();
}

bool AudioClip::ready() const {
    if (!decoded_.valid()) return true;
    const auto status = decoded_.wait_for(std::chrono::seconds(0));
    return status == std::future_status::ready || status == std::future_status::deferred;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    Wait();
    return samples_;
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                    int sampleRate) {
    // Must precede the division and the remainder below, which a channel count of zero would
    // break.
    if (channels < 1) return nullptr;
    double frames = static_cast<double>(interleaved.size()) / channels;
    // The remainder catches a partial last frame: 5 stereo samples make 2.5 frames, which passes
    // the length test alone.
    if (!LayoutIsSane(channels, sampleRate, frames) || interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        return nullptr;
    }
    return AudioClipPtr(new AudioClip(std::move(name), std::move(interleaved), channels, sampleRate));
}

AudioClipPtr AudioClip::Decode(const fs::path& file, std::string name, std::string& error) {
    if (auto kind = OutsideFile::KindOf(file); kind != FileKind::Regular && kind != FileKind::Missing) {
        error = "'" + file.string() + "' is " + OutsideFile::Describe(kind) + ", not a regular file";
        return nullptr;
    }
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> f(sf_open(file.c_str(), SFM_READ, &info));
    if (!f) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    if (!LayoutIsSane(info.channels, info.samplerate, 1.0)) {
        error = fmt::format("{} channels at {} Hz; mono or stereo at {}..{} Hz needed", info.channels,
                            info.samplerate, MinRate, MaxRate);
        return nullptr;
    }
    auto samples = ReadAll(f.get(), info.channels, MaxSeconds * info.samplerate);
    if (samples.empty()) {
        error = "no audio data, or longer than ten minutes";
        return nullptr;
    }
    return FromSamples(std::move(name), std::move(samples), info.channels, info.samplerate);
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
    fs::path root;
    try {
        root = Paths::AssetRoot();
    } catch (const std::exception& e) {
        std::lock_guard lock(g_cacheMutex);
        auto [it, fresh] = g_cache.emplace("?|" + resourcePath, nullptr);
        if (fresh) Log::Warning("audio: sound '{}' cannot be loaded: {}", resourcePath, e.what());
        return nullptr;
    }
    std::string key = root.string() + "|" + resourcePath;
    std::lock_guard lock(g_cacheMutex);
    if (auto it = g_cache.find(key); it != g_cache.end()) return it->second;
    AudioClipPtr clip = AudioClip::LoadUncached(root, resourcePath);
    g_cache.emplace(std::move(key), clip);
    return clip;
}

void AudioClip::ClearCache() {
    std::lock_guard lock(g_cacheMutex);
    // Drops only the cache's references; a clip that a source still holds stays alive.
    g_cache.clear();
}

}  // namespace engine
