// Tolerant measurements of rendered audio for the audio tests: loudness and pitch estimates
// that survive resampler and mixer changes, where exact sample values would not.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace audiotest {

// A mono sine clip, amplitude 0.5, whole cycles where the length allows.
inline engine::AudioClipPtr Sine(double hz, double seconds, int rate = 22050) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(16384.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return engine::AudioClip::FromSamples("sine" + std::to_string(hz), std::move(pcm), 1, rate);
}

// Left channel of interleaved stereo.
inline std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> out;
    for (std::size_t i = 0; i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

inline double Rms(const std::vector<float>& mono) {
    if (mono.empty()) return 0.0;
    double sum = 0.0;
    for (float v : mono) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(mono.size()));
}

// From the rate of sign changes: good for one dominant tone.
inline double FrequencyHz(const std::vector<float>& mono, int rate) {
    int crossings = 0;
    for (std::size_t i = 1; i < mono.size(); ++i) {
        if ((mono[i - 1] < 0.0f) != (mono[i] < 0.0f)) ++crossings;
    }
    return crossings * rate / (2.0 * static_cast<double>(mono.size()));
}

}  // namespace audiotest
