// An input replay: the inputs the car read on each fixed physics step of one run (throttle from
// the pedals, the "Horizontal" axis, the tilt, and whether the scheme steers by tilt), with the
// level, the car, the game version and how the run ended. Played back into a freshly built level
// it drives the same run, step for step, whatever the frame length. Beside the inputs it keeps
// the car's pose after every step and the step the run crossed the start line: the ghost of a
// best run is drawn from those, and the split times are found on them, without driving anything.
//
// Format 2 (written): a text line "starlap-replay 2", then the sizes and a CRC-32 of the rest,
// then the fields, the input changes and the poses packed as small integers (the poses as the
// change of their change, which is mostly zero or one) and deflated. A 60 s run takes about
// 10 KB. Format 1 (read, never written): text, a header line with the format version, one
// "key value" line each for the game, level, car, steps and result, then one line per input
// change ("STEP KIND VALUE", floats written exactly as hex), and a closing checksum line; it has
// no poses.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The car's pose after one physics step, as a replay keeps it: the position on a grid of 1/512 m
// and each component of the rotation (a unit quaternion) to 1/8192, about a hundredth of a
// degree; kept poses are on the grid already, so what a file gives back is what was kept, bit
// for bit. The rotation is kept close to the one before it (q and -q are the same turn), so it
// changes smoothly from step to step.
struct RunPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const RunPose&) const = default;
};

struct PoseGrid {
    static constexpr float kPerMetre = 512.0f;
    static constexpr float kPerUnit = 8192.0f;
    static constexpr float kReach = 1.0e6f;  // m from the origin: a pose beyond is kept at the edge

    // `position` on the grid.
    static glm::vec3 Snap(const glm::vec3& position);
    // The pose as a replay keeps it; `previous` (the step before, if any) picks the rotation's sign.
    static RunPose Snap(const glm::vec3& position, const glm::quat& rotation, const RunPose* previous);
};

class Replay {
public:
    static constexpr int kFormat = 2;       // what Save writes
    static constexpr int kOldFormat = 1;    // still read: text, without poses
    static constexpr int kMostSteps = 1'000'000;  // 5.5 hours of steps: a longer file is refused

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
    int startStep = -1;           // the step in which the start line was crossed; -1: not known
    std::vector<RunPose> poses;   // the pose after each step from 0; empty when not recorded

    // Records `in` as the inputs of step `step` (only what changed since the last step is kept).
    void Record(int step, const StepInput& in);
    // Applies the changes of step `step` onto `in` (the inputs held from the step before);
    // `cursor` walks `changes` and starts at 0.
    void Apply(int step, std::size_t& cursor, StepInput& in) const;
    // Keeps the car's pose after step `step`, the next one after those kept (snapped to the grid).
    void RecordPose(int step, const glm::vec3& position, const glm::quat& rotation);
    // A pose for every step from the start line on: the replay can drive a ghost and give splits.
    bool HasPoses() const;

    // The file's contents, in format 2.
    std::string Bytes() const;
    // The replay in format 1 text, without its poses and start step (as the games before format 2 wrote it).
    std::string Text() const;
    // Reads either format. Throws ReplayError naming what is wrong; `expectVersion` empty accepts
    // any game version.
    static Replay Parse(const std::string& bytes, const std::string& expectVersion);
    static Replay Load(const std::filesystem::path& file, const std::string& expectVersion);
    // Writes through a temporary file, so a failed write never leaves half a replay; only over
    // a regular file or to a new path (ReplayTargetProblem), never in place of anything else.
    void Save(const std::filesystem::path& file) const;

private:
    static constexpr std::string_view kPackedMagic = "starlap-replay 2\n";

    static Replay ParseText(const std::string& text, const std::string& expectVersion);
    static Replay ParsePacked(const std::string& bytes, const std::string& expectVersion);
    // Everything but the inputs and poses must make sense together; throws naming what does not.
    void CheckFields(const std::string& expectVersion) const;

    StepInput last_;
    bool any_ = false;
};

// Why a replay cannot be written to `file` (a folder, a device, a named pipe, a link stands
// there), naming it; empty for a regular file or a path where nothing is yet.
std::string ReplayTargetProblem(const std::filesystem::path& file);

// The file name of a best run in the replay folder: "level5-car0.replay" (the level's file name).
std::string BestRunFileName(int level, int car);

}  // namespace starlap
