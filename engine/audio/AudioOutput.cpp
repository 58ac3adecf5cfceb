/*
 * Converts between AudioOutput values and their lower-case names, with exact matching.
 */
#include "engine/audio/AudioOutput.h"

namespace engine {

bool ParseAudioOutput(std::string_view text, AudioOutput& out) {
    // Names come from AudioOutputName; a new value must join this list to be parsed. Unknown text
    // leaves out untouched.
    for (AudioOutput o : {AudioOutput::Default, AudioOutput::Null, AudioOutput::Loopback}) {
        if (text == AudioOutputName(o)) {
            out = o;
            return true;
        }
    }
    return false;
}

std::string_view AudioOutputName(AudioOutput output) {
    switch (output) {
        case AudioOutput::Default: return "default";
        case AudioOutput::Null: return "null";
        case AudioOutput::Loopback: return "loopback";
    }
    return "default";
}

}  // namespace engine
