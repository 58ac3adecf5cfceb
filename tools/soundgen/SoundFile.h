// SoundFile: writes a Signal as a mono file the game loads: 16-bit WAV for short and looping
// sounds (sample-exact seams), Ogg Vorbis for long music (small).
#pragma once

#include "tools/soundgen/Signal.h"

#include <filesystem>
#include <string>

namespace soundgen {

enum class FileKind { Wav16, OggVorbis };

// Returns an empty string on success, else what went wrong.
std::string WriteSound(const std::filesystem::path& file, const Signal& signal, FileKind kind);
// Reads a written file back (first channel), to check what the game will really get.
Signal ReadSound(const std::filesystem::path& file, std::string& error);

}  // namespace soundgen
