// An input replay: the inputs the car read on each fixed physics step of one run (throttle from
// the pedals, the "Horizontal" axis, the tilt, and whether the scheme steers by tilt), with the
// level, the car, the game version and how the run ended. Played back into a freshly built level
// it drives the same run, step for step, whatever the frame length.
//
// The file is text: a header line with the format version, one "key value" line each for the
// game, level, car, steps and result, then one line per input change ("STEP KIND VALUE", floats
// written exactly as hex), and a closing checksum line over everything above it.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace starlap {

// What the car reads each step; the replay records it or replaces it.
struct StepInput {
    float throttle = 0.0f;
    float axis = 0.0f;
    float tilt = 0.0f;
    bool byTilt = false;
    bool operator==(const StepInput&) const = default;
};

struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ReplayEnd {
    std::string result;  // "finish", "crash", or "unfinished"
    float time = 0.0f;   // run clock
    int coins = 0;
    glm::vec3 position{0.0f};  // the car's body at the step the run ended
    bool operator==(const ReplayEnd&) const = default;
};

class Replay {
public:
    static constexpr int kFormat = 1;

    enum class Kind : char { Throttle = 'v', Axis = 'h', Tilt = 't', ByTilt = 's' };
    struct Change {
        int step = 0;
        Kind kind = Kind::Throttle;
        float value = 0.0f;
    };

    std::string gameVersion;
    int level = 0;  // zero-based
    int car = 0;
    int steps = 0;  // steps recorded up to the end
    ReplayEnd end;
    std::vector<Change> changes;  // in step order

    // Records `in` as the inputs of step `step` (only what changed since the last step is kept).
    void Record(int step, const StepInput& in);
    // Applies the changes of step `step` onto `in` (the inputs held from the step before);
    // `cursor` walks `changes` and starts at 0.
    void Apply(int step, std::size_t& cursor, StepInput& in) const;

    std::string Text() const;
    // Throws ReplayError naming what is wrong; `expectVersion` empty accepts any game version.
    static Replay Parse(const std::string& text, const std::string& expectVersion);
    static Replay Load(const std::filesystem::path& file, const std::string& expectVersion);
    // Writes through a temporary file, so a failed write never leaves half a replay; only over
    // a regular file or to a new path (ReplayTargetProblem), never in place of anything else.
    void Save(const std::filesystem::path& file) const;

private:
    StepInput last_;
    bool any_ = false;
};

// Why a replay cannot be written to `file` (a folder, a device, a named pipe, a link stands
// there), naming it; empty for a regular file or a path where nothing is yet.
std::string ReplayTargetProblem(const std::filesystem::path& file);

// The file name of a best run in the replay folder: "level5-car0.replay" (the level's file name).
std::string BestRunFileName(int level, int car);

}  // namespace starlap
