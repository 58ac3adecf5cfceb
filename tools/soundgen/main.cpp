// soundgen: synthesises the game's sounds and writes them to assets/sounds/ (or the folder
// given as the only argument). Each file is read back and checked: loops must run from their
// end into their start without a click or a fade.
#include "tools/soundgen/Recipes.h"
#include "tools/soundgen/SoundFile.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using namespace soundgen;

// One output file: `kind` decides both encoding and extension, and `loops` switches on the seam
// check.
struct Slot {
    const char* name;
    std::function<Signal()> make;
    FileKind kind;
    bool loops;
};

// Files are produced in this order, and the names become the file names without extension. A new
// looping sound must set the last field, or its seam goes unchecked.
const Slot Slots[] = {
    {"music_menu", MenuMusic, FileKind::OggVorbis, true},
    {"engine_loop", EngineLoop, FileKind::Wav16, true},
    {"ui_click", UiClick, FileKind::Wav16, false},
    {"ui_invalid", UiInvalid, FileKind::Wav16, false},
    {"win", Win, FileKind::Wav16, false},
    {"fail", Fail, FileKind::Wav16, false},
    {"coin_in", CoinIn, FileKind::Wav16, false},
    {"cash_out", CashOut, FileKind::Wav16, false},
    {"explosion", Explosion, FileKind::Wav16, false},
    {"impact", Impact, FileKind::Wav16, false},
    {"hazard_lights", HazardLights, FileKind::Wav16, true},
    {"rumble", Rumble, FileKind::Wav16, true},
    {"enemy_loop", EnemyLoop, FileKind::Wav16, true},
};

// Synthesises, writes, reads back and then judges one sound. False means a failed write, a
// mismatch on reading or a bad seam; in the last case the file stays on disk and still counts in
// `total`.
bool Produce(const Slot& slot, const fs::path& dir, std::uintmax_t& total) {
    const fs::path file = dir / (std::string(slot.name) + (slot.kind == FileKind::Wav16 ? ".wav" : ".ogg"));
    const Signal sound = slot.make();
    if (std::string error = WriteSound(file, sound, slot.kind); !error.empty()) {
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    std::string error;
    const Signal back = ReadSound(file, error);
    // The frame count must survive encoding exactly, since added or lost frames would shift the
    // point where a loop repeats.
    if (!error.empty() || back.size() != sound.size()) {
        std::fprintf(stderr, "soundgen: %s reads back as %zu frames, wrote %zu %s\n", file.c_str(), back.size(),
                     sound.size(), error.c_str());
        return false;
    }
    const auto bytes = fs::file_size(file);
    total += bytes;
    // The decoded samples are checked, not the synthesised ones, because lossy encoding can itself
    // disturb the seam.
    const std::string seam = slot.loops ? back.LoopSeamProblem() : "";
    std::printf("%-14s %6.2f s  %7ju bytes  peak %.2f%s%s\n", slot.name, back.seconds(), bytes, back.Peak(),
                slot.loops && seam.empty() ? "  loops cleanly" : "", seam.empty() ? "" : ("  LOOP " + seam).c_str());
    return seam.empty();
}

}  // namespace

// Exits with 0 when every sound passed, 1 when the folder or any sound failed, and 2 for wrong
// usage.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: soundgen [output folder]\n");
        return 2;
    }
    const fs::path dir = argc == 2 ? fs::path(argv[1]) : fs::path(STARLAP_SOUNDS_DIR);
    std::error_code ec;
    // An existing folder is no error here, and passing `ec` reports failures without an exception.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    std::uintmax_t total = 0;
    // Produce stands left of && so that it still runs after an earlier failure; swapped, the first
    // bad sound would stop the rest from being made.
    for (const Slot& slot : Slots) ok = Produce(slot, dir, total) && ok;
    std::printf("total %ju bytes in %s\n", total, dir.c_str());
    return ok ? 0 : 1;
}
