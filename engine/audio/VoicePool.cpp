/*
 * Plays clips as numbered voices, in one of two modes. Without a device each voice is just a
 * clock: Advance moves its position and Reclaim frees it once Sounding says it is over. With a
 * device each slot has an OpenAL source, and Reclaim asks that source whether it has stopped.
 * AttachDevice moves the pool from the first mode to the second while sounds are running. A voice
 * whose samples are still being decoded waits as pending until a later Reclaim starts it, so
 * Reclaim has to be called regularly.
 */
#include "engine/audio/VoicePool.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// OpenAL Soft refuses pitches at or below zero and caps high ones; keep inside what it mixes.
constexpr float MinPitch = 0.01f;
constexpr float MaxPitch = 10.0f;

// The finite check comes first because clamp would let a NaN through. Infinity therefore gives 0
// here, not 1, while a non-finite pitch below gives normal speed.
float SafeGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f; }
float SafePitch(float p) { return std::isfinite(p) ? std::clamp(p, MinPitch, MaxPitch) : 1.0f; }

ALenum FormatOf(const AudioClip& clip) { return clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

VoicePool::VoicePool(const AudioDevice* device, std::size_t capacity) : device_(device), capacity_(capacity) {}

// Sources go before buffers, since OpenAL refuses to delete a buffer that is still attached to a
// source.
VoicePool::~VoicePool() {
    if (!device_) return;
    device_->MakeCurrent();
    for (Slot& s : slots_) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
    }
    for (auto& [clip, buffer] : buffers_) {
        if (buffer.id) alDeleteBuffers(1, &buffer.id);
    }
}

VoiceHandle VoicePool::Start(const AudioClipPtr& clip, const VoiceSettings& settings) {
    if (!clip) return {};
    Slot* slot = nullptr;
    if (device_ && !clip->ready()) {
        device_->MakeCurrent();
        slot = FreeSlot();
        if (!slot) return {};
        slot->clip = clip;
        slot->pending = true;
    } else if (device_) {
        device_->MakeCurrent();
        // The buffer is fetched before a slot is looked for, so a clip that failed to upload takes
        // no slot.
        unsigned buffer = BufferFor(clip);
        slot = buffer ? FreeSlot() : nullptr;
        if (!slot) return {};
        alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    } else {
        slot = FreeSlot();
        if (!slot) return {};
        slot->clip = clip;
        slot->position = 0.0;
    }
    slot->busy = true;
    // Handles to the slot's earlier sound stop matching here: one holding generation 3 finds
    // nothing once the slot is at 4.
    ++slot->generation;
    if (slot->generation == 0) slot->generation = 1;  // 0 means "no voice"
    VoiceHandle handle{static_cast<std::uint32_t>(slot - slots_.data()), slot->generation};
    // Apply looks the voice up by its handle, so busy and generation must already be set. It runs
    // before the source plays, so the first samples already have the right gain and pitch.
    Apply(handle, settings);
    if (device_ && !slot->pending) alSourcePlay(slot->source);
    return handle;
}

void VoicePool::Apply(VoiceHandle voice, const VoiceSettings& settings) {
    const Slot* slot = Find(voice);
    if (!slot) return;
    // Kept in the slot as well, because the null mixer and BeginPending read the settings from
    // there.
    slots_[voice.slot].settings = VoiceSettings{SafeGain(settings.gain), SafePitch(settings.pitch), settings.loop};
    if (!device_) return;
    device_->MakeCurrent();
    alSourcef(slot->source, AL_GAIN, SafeGain(settings.gain));
    alSourcef(slot->source, AL_PITCH, SafePitch(settings.pitch));
    alSourcei(slot->source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void VoicePool::Stop(VoiceHandle voice) {
    if (!Find(voice)) return;
    if (device_) device_->MakeCurrent();
    Release(slots_[voice.slot]);
}

bool VoicePool::IsPlaying(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    if (!slot) return false;
    if (!device_) return Sounding(*slot);
    if (slot->pending) return true;
    device_->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void VoicePool::Reclaim() {
    if (!device_) {
        for (Slot& s : slots_) {
            if (s.busy && !Sounding(s)) Release(s);
        }
        return;
    }
    device_->MakeCurrent();
    for (Slot& s : slots_) {
        if (!s.busy) continue;
        // Checked before the source state: a reused source that has not been started again can
        // still report AL_STOPPED, and the waiting voice would be released.
        if (s.pending) {
            if (s.clip->ready()) BeginPending(s);
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) Release(s);
    }
}

std::size_t VoicePool::activeCount() const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.busy; }));
}

const VoicePool::Slot* VoicePool::Find(VoiceHandle voice) const {
    if (!voice || voice.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[voice.slot];
    return s.busy && s.generation == voice.generation ? &s : nullptr;
}

void VoicePool::Advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away too.
    if (device_ || !(seconds > 0.0)) return;
    for (Slot& s : slots_) {
        if (!s.busy || !s.clip || !s.clip->ready()) continue;  // still decoding: not begun
        // Position counts seconds of the clip, not of real time: 0.5 s at pitch 2 moves it by 1.0.
        s.position += seconds * s.settings.pitch;
        const double length = s.clip->length();
        // One long step can pass several loops, so the remainder is taken: 5.5 s into a 2 s clip
        // becomes 1.5. A voice that does not loop runs past the end, which Sounding reads as
        // finished.
        if (s.settings.loop && length > 0.0 && s.position >= length) s.position = std::fmod(s.position, length);
    }
}

// Works once, on a pool without a device. Slots keep their index and generation, so handles given
// out earlier stay valid.
void VoicePool::AttachDevice(const AudioDevice* device) {
    if (device_ || !device) return;
    device_ = device;
    device_->MakeCurrent();
    for (Slot& s : slots_) {
        alGetError();
        alGenSources(1, &s.source);
        if (alGetError() != AL_NO_ERROR) {
            // A slot left with source 0 is passed over by FreeSlot for as long as the device is
            // attached.
            s.source = 0;
            Release(s);
            continue;
        }
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        if (!s.busy) continue;
        if (!Sounding(s)) {
            Release(s);
            continue;
        }
        s.pending = true;  // starts at its place once its clip is in (Reclaim)
    }
}

// An undecoded clip counts as sounding because Advance has not begun to move it.
bool VoicePool::Sounding(const Slot& s) {
    return s.busy && s.clip && (s.settings.loop || !s.clip->ready() || s.position < s.clip->length());
}

// Expects the device's context to be current and the clip to be ready, both of which Reclaim sees
// to.
void VoicePool::BeginPending(Slot& s) {
    s.pending = false;
    const unsigned buffer = BufferFor(s.clip);
    if (!buffer) {
        Release(s);
        return;
    }
    alSourcei(s.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(s.source, AL_GAIN, s.settings.gain);
    alSourcef(s.source, AL_PITCH, s.settings.pitch);
    alSourcei(s.source, AL_LOOPING, s.settings.loop ? AL_TRUE : AL_FALSE);
    // A voice carried over from the null mixer goes on from where it was.
    const double length = s.clip->length();
    double at = s.position;
    if (s.settings.loop && length > 0.0) at = std::fmod(at, length);
    // OpenAL rejects an offset outside the clip, and at 0 no seek is needed.
    if (at > 0.0 && at < length) alSourcef(s.source, AL_SEC_OFFSET, static_cast<float>(at));
    alSourcePlay(s.source);
}

// Reuses an idle slot before growing up to capacity_. The caller must mark the slot busy, and the
// pointer holds only until slots_ grows again, which is why handles carry an index.
VoicePool::Slot* VoicePool::FreeSlot() {
    for (Slot& s : slots_) {
        if (!s.busy && (!device_ || s.source != 0)) return &s;
    }
    if (!device_ && slots_.size() < capacity_) {
        slots_.push_back(Slot{});
        return &slots_.back();
    }
    if (slots_.size() < capacity_) {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) {
            // Non-spatial: centred on the listener whatever the listener does.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            Slot fresh;
            fresh.source = source;
            slots_.push_back(std::move(fresh));
            return &slots_.back();
        }
    }
    if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning("audio: all {} voices are busy; further sounds are dropped until some finish", slots_.size());
    }
    return nullptr;
}

// Uploads a clip once and shares the buffer between its voices; 0 means it cannot be played.
// samples() waits for a running decode, so callers check ready() first.
unsigned VoicePool::BufferFor(const AudioClipPtr& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    const auto& pcm = clip->samples();
    // The size is in bytes: 100 stereo frames are 200 samples, or 400 bytes.
    alBufferData(id, FormatOf(*clip), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(pcm[0])),
                 clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("audio: sound '{}' could not be handed to the mixer; it plays nothing", clip->name());
        alDeleteBuffers(1, &id);
        id = 0;
    }
    // A failed upload is remembered too, so the warning is not repeated on every play.
    buffers_.emplace(clip.get(), Buffer{clip, id});
    return id;
}

void VoicePool::Release(Slot& slot) {
    if (device_) {
        // Stopped first, because OpenAL does not allow the buffer of a playing source to be
        // changed.
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
    }
    slot.clip.reset();
    slot.pending = false;
    slot.busy = false;
}

}  // namespace engine
