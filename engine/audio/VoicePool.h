// VoicePool: the OpenAL sources (voices) and buffers of one AudioDevice. An AudioSource asks
// for a voice per sound it starts and keeps the handle; a handle carries a generation, so once
// its voice finishes and is handed to someone else the old handle simply reads as finished.
// Buffers are uploaded once per clip and live as long as the pool.
//
// Without a device (the null output) the pool is a mixer of our own that only keeps time:
// each voice's place in its clip moves on by Advance(seconds) × pitch, loops wrap, and a voice
// that reaches the end of its clip finishes; no sound library is touched. A clip still being
// decoded counts as at its start, so nothing waits for it.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioDevice;

struct VoiceHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
};

struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class VoicePool {
public:
    static constexpr std::size_t DefaultCapacity = 128;

    // `device` null: the null mixer.
    explicit VoicePool(const AudioDevice* device, std::size_t capacity = DefaultCapacity);
    ~VoicePool();
    VoicePool(const VoicePool&) = delete;
    VoicePool& operator=(const VoicePool&) = delete;

    // Starts `clip` from its beginning; an empty handle when it cannot (no free voice, bad clip).
    VoiceHandle Start(const AudioClipPtr& clip, const VoiceSettings& settings);
    void Apply(VoiceHandle voice, const VoiceSettings& settings);
    void Stop(VoiceHandle voice);
    bool IsPlaying(VoiceHandle voice) const;
    // Hands finished voices back for reuse (once a frame).
    void Reclaim();
    std::size_t activeCount() const;
    // The null mixer only: moves every playing voice on by `seconds` of playback.
    void Advance(double seconds);
    // Moves a null mixer onto `device` (opened late): every voice keeps its handle and goes on
    // from its place in its clip.
    void AttachDevice(const AudioDevice* device);

private:
    struct Slot {
        unsigned source = 0;
        std::uint32_t generation = 0;
        bool busy = false;
        // The null mixer's voice: what plays, how, and where it is (seconds into the clip).
        AudioClipPtr clip;
        VoiceSettings settings;
        double position = 0.0;
        // On a device: started before its clip was decoded; it begins playing once it is.
        bool pending = false;
    };
    struct Buffer {
        AudioClipPtr clip;  // keeps the samples' owner alive as long as the buffer
        unsigned id = 0;
    };

    const Slot* Find(VoiceHandle voice) const;
    Slot* FreeSlot();
    unsigned BufferFor(const AudioClipPtr& clip);
    void Release(Slot& slot);
    void BeginPending(Slot& slot);
    static bool Sounding(const Slot& slot);

    const AudioDevice* device_;
    std::size_t capacity_;
    std::vector<Slot> slots_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    bool warnedFull_ = false;
};

}  // namespace engine
