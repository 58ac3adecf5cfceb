// Where the game's sound goes: the machine's sound device, nowhere (headless runs), or a
// loopback device that tests render by hand.
#pragma once

#include <string_view>

namespace engine {

enum class AudioOutput {
    Default,   // the default (or a named) device; falls back to Null when none opens
    Null,      // mixed in step with game time and thrown away: never touches a sound device
    Loopback,  // mixed only when asked through AudioSystem::RenderSamples
};

// "default", "null", "loopback" (command lines and config files).
bool ParseAudioOutput(std::string_view text, AudioOutput& out);
std::string_view AudioOutputName(AudioOutput output);

}  // namespace engine
