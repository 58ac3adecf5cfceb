// The game's own sound files: all present, loadable, small, and the loops seamless.
#include "tools/soundgen/LoopSeam.h"

#include "engine/audio/AudioClip.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::AudioClip;

// Loads each listed sound from the real asset folder and holds it to the limits in its row, then
// bounds the size of the whole folder. A row gives the resource path, whether the clip must loop
// cleanly, and the longest length allowed in seconds.
struct GameSound {
    const char* path;
    bool loops;
    double maxSeconds;
};

const GameSound Sounds[] = {
    {"sounds/music_menu", true, 20},  {"sounds/engine_loop", true, 2},  {"sounds/ui_click", false, 0.2},
    {"sounds/ui_invalid", false, 0.5}, {"sounds/win", false, 4},         {"sounds/fail", false, 4},
    {"sounds/coin_in", false, 1},      {"sounds/cash_out", false, 1},    {"sounds/explosion", false, 3},
    {"sounds/impact", false, 1},       {"sounds/hazard_lights", true, 2}, {"sounds/rumble", true, 4},
    {"sounds/enemy_loop", true, 4},
};

TEST(GameSounds, EverySlotLoadsAsASmallMonoClip) {
    // Makes the loads below read the files instead of returning clips cached by earlier tests.
    AudioClip::ClearCache();
    for (const GameSound& g : Sounds) {
        auto clip = AudioClip::Load(g.path);
        ASSERT_TRUE(clip) << g.path;
        EXPECT_EQ(clip->channels(), 1) << g.path;
        EXPECT_TRUE(clip->frequency() == 22050 || clip->frequency() == 44100) << g.path;
        EXPECT_LE(clip->length(), g.maxSeconds) << g.path;
        // Only looping clips have their end meet their start, so one-shots are not checked for a
        // seam.
        if (g.loops) {
            EXPECT_EQ(soundgen::LoopSeamProblem(clip->samples(), clip->frequency(), 32768.0), "") << g.path;
        }
    }
    std::uintmax_t bytes = 0;
    // Counts every regular file directly in the folder, listed above or not; subfolders add
    // nothing.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::AssetRoot() / "sounds")) {
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    }
    EXPECT_LT(bytes, 2u * 1024 * 1024);
}

}  // namespace
