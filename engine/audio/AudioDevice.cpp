#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

std::atomic<int> g_opened{0};

// Standard error pointed at /dev/null for as long as it lives (OpenAL's own log is turned down
// too, unless the user asked for it). Only the audio probe at start-up uses it, before the
// game's worker threads start.
class QuietStderr {
public:
    QuietStderr() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;  // someone is debugging the sound: let it speak
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Sounds are heard as 2D: no distance attenuation, whatever the listener does.
void SetUpContext() {
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1.0f);
}

}  // namespace

AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context, AudioOutput output, int rate)
    : device_(device), context_(context), output_(output), rate_(rate) {}

AudioDevice::~AudioDevice() {
    // A context must not be current when it is destroyed. The comparison leaves another device's
    // context in place if that one is current.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

int AudioDevice::openedCount() { return g_opened.load(); }

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioOutput requested, const std::string& deviceName) {
    switch (requested) {
        case AudioOutput::Default: return OpenDefault(deviceName);
        case AudioOutput::Null: return nullptr;  // the system's own null mixer
        case AudioOutput::Loopback: return OpenLoopback(AudioOutput::Loopback, LoopbackRate);
    }
    return nullptr;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(const std::string& deviceName) {
    const std::string shown = deviceName.empty() ? "the default sound device" : "sound device '" + deviceName + "'";
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    {
        // The probe of every backend prints its own failures (ALSA's, the sound server's);
        // with no device the player gets our one line below instead of that spew.
        QuietStderr quiet;
        ++g_opened;
        device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        if (device) {
            context = alcCreateContext(device, nullptr);
            if (!context || !alcMakeContextCurrent(context)) {
                if (context) alcDestroyContext(context);
                context = nullptr;
                alcCloseDevice(device);
                device = nullptr;
            }
        }
    }
    if (!device) {
        Log::Warning("audio: {} could not be opened; the game runs without sound", shown);
        return nullptr;
    }
    SetUpContext();
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<AudioDevice>(new AudioDevice(device, context, AudioOutput::Default, rate));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(AudioOutput output, int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Error("audio: this OpenAL has no loopback devices; sources stay silent");
        return nullptr;
    }
    ++g_opened;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device || !alcIsRenderFormatSupportedSOFT(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        Log::Error("audio: no loopback device for stereo float at {} Hz; sources stay silent", rate);
        if (device) alcCloseDevice(device);
        return nullptr;
    }
    // The format attributes are required for loopback; HRTF is pinned off so a user's config
    // cannot colour what tests measure.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Error("audio: the loopback device refused a context; sources stay silent");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    SetUpContext();
    return std::unique_ptr<AudioDevice>(new AudioDevice(device, context, output, rate));
}

void AudioDevice::MakeCurrent() const {
    // Skips the switch when the context is already current, so frequent calls stay cheap.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// out must have room for 2 * frames floats, so 256 frames need 512. False means nothing was
// written. The call names the device directly, so the current context does not matter.
bool AudioDevice::Render(float* out, int frames) const {
    if (output_ == AudioOutput::Default || frames <= 0) return false;
    alcRenderSamplesSOFT(device_, out, frames);
    return true;
}

void AudioDevice::SetDevicePaused(bool paused) const {
    if (output_ != AudioOutput::Default) return;
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
        if (paused) {
            alcDevicePauseSOFT(device_);
        } else {
            alcDeviceResumeSOFT(device_);
        }
        // A pause the device accepted ends here; a missing extension or a reported error goes on
        // to muting.
        if (alcGetError(device_) == ALC_NO_ERROR) return;
    }
    // Listener gain belongs to the current context, so this device's own must be current first.
    // Muted sounds keep advancing, unlike paused ones.
    MakeCurrent();
    alListenerf(AL_GAIN, paused ? 0.0f : 1.0f);
}

}  // namespace engine
