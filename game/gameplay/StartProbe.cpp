/*
 * Backs each car of the catalogue away from the start and describes in text how it left the road.
 * ProbeStart runs all cars through one CarTrial, ProbeCar tries the three wheel positions, and
 * BackUp makes a single attempt, which begins by putting the car on the start again with Drive. An
 * empty string means the car stayed, both from BackUp and in the result's problem.
 */
#include "game/gameplay/StartProbe.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/CarTrial.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/Level.h"

#include <cstdio>

namespace starlap {

namespace {

using T = StartProbeTuning;

std::string CarName(int car) {
    const CarSpec* spec = CarCatalog::Find(car);
    return (spec ? spec->name : std::string("car")) + " (car " + std::to_string(car) + ")";
}

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(s));
    return buf;
}

// How the wheel is held while backing up: straight, and turned fully either way.
constexpr struct {
    float axis;
    const char* name;
} kWheel[] = {{0.0f, "the wheel straight"}, {-1.0f, "turned left"}, {1.0f, "turned right"}};

// What became of the car held at full reverse with the wheel at `axis`; empty when it stayed.
std::string BackUp(CarTrial& trial, int car, float axis) {
    if (!trial.Drive(car)) return "it could not be put on the start";
    const float startY = trial.level().startPosition.y;
    const int reverse = CarTrial::StepsIn(T::kReverseSeconds);
    const int total = reverse + CarTrial::StepsIn(T::kSettleSeconds);
    trial.Steer(axis);
    trial.Pedal(-1);
    // Physics advances one step at a time so that a crash is dated to its own step. The pedal is
    // released on the first step after the reverse phase, and the settling steps are watched for a
    // crash as well.
    for (int step = 1; step <= total; ++step) {
        if (step == reverse + 1) trial.Pedal(0);
        trial.Steps(1);
        if (trial.gm().outcome() == IngameManager::Outcome::Crashed) {
            return "into the sea or a hazard after " + Seconds(static_cast<float>(step) * engine::Time::fixedDeltaTime());
        }
    }
    // This catches a car that dropped without a crash: starting at height 10 and ending at 7.5
    // gives 2.5 m, over the 2 m limit.
    const float drop = startY - trial.car().transform().position().y;
    if (drop <= T::kBelowStart) return {};
    char m[48];
    std::snprintf(m, sizeof m, "%.1f m below the start after %.0f s", static_cast<double>(drop),
                  static_cast<double>(T::kReverseSeconds + T::kSettleSeconds));
    return m;
}

StartProbeResult ProbeCar(CarTrial& trial, int car) {
    StartProbeResult result{car, {}};
    std::string ways;
    for (const auto& wheel : kWheel) {
        const std::string went = BackUp(trial, car, wheel.axis);
        // A failure does not stop the other attempts; each is added with its wheel position,
        // separated by semicolons.
        if (!went.empty()) ways += (ways.empty() ? "" : "; ") + went + " (" + wheel.name + ")";
    }
    if (!ways.empty()) result.problem = CarName(car) + ", backing up at full power from the start, leaves the road: " + ways;
    return result;
}

}  // namespace

std::vector<StartProbeResult> ProbeStart(const LevelFile& level) {
    std::vector<StartProbeResult> results;
    CarTrial trial(level);
    // Cars are probed in index order, so a result's place in the vector equals its car number.
    for (int car = 0; car < static_cast<int>(CarCatalog::All().size()); ++car) results.push_back(ProbeCar(trial, car));
    return results;
}

}  // namespace starlap
