#include "game/gameplay/CarFigures.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/DataReader.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/CarTrial.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/LevelFile.h"

#include <glm/glm.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace starlap {

namespace {

using T = CarFigureTuning;

LevelFile Pad() {
    const std::string text = R"({"title": "Test pad", "cointAmount": 0, "width": )" + std::to_string(T::kPadWidth) +
                             R"(, "track": [{"straight": )" + std::to_string(T::kPadLength) +
                             R"(, "rails": "none"}], "props": [{"barrier": 0}]})";
    DataReader r = DataReader::FromText("test pad", text);
    LevelFile pad = LevelFile::Parse(r);
    pad.file = "test pad";
    return pad;
}

// A straight road of the levels' width with rails both sides, its start barrier behind it.
LevelFile RailedRoad() {
    DataReader r = DataReader::FromText(
        "railed road", R"({"title": "Railed road", "cointAmount": 0, "track": [{"straight": 400}], "props": [{"barrier": 0}]})");
    LevelFile road = LevelFile::Parse(r);
    road.file = "railed road";
    return road;
}

float Seconds(int steps) { return static_cast<float>(steps) * engine::Time::fixedDeltaTime(); }

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

// Full throttle from a standstill until the speed stops growing; what it took to get there.
struct RunUp {
    float top = 0.0f;    // m/s
    float toTop = 0.0f;  // s to kNearTop of it
};

RunUp RunUpToTop(CarTrial& trial) {
    trial.Pedal(1);
    std::vector<float> speeds;
    const int second = CarTrial::StepsIn(1.0f);
    const int most = CarTrial::StepsIn(T::kMaxRunUp);
    for (int step = 0; step < most; ++step) {
        trial.Steps(1);
        speeds.push_back(trial.ForwardSpeed());
        const std::size_t n = speeds.size();
        if (n > static_cast<std::size_t>(second) && speeds[n - 1] - speeds[n - 1 - static_cast<std::size_t>(second)] < T::kSteadyGain) {
            break;
        }
    }
    RunUp r;
    for (float v : speeds) r.top = std::max(r.top, v);
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        if (speeds[i] >= r.top * T::kNearTop) {
            r.toTop = Seconds(static_cast<int>(i) + 1);
            break;
        }
    }
    return r;
}

// Distance and time until the forward speed falls under `stopped`, the pedal at `pedal`.
void StopFromTop(CarTrial& trial, int pedal, float stopped, float most, float& distance, float& seconds) {
    trial.Pedal(pedal);
    glm::vec2 last = Ground(trial.car().transform().position());
    distance = 0.0f;
    int steps = 0;
    const int limit = CarTrial::StepsIn(most);
    while (steps < limit && trial.ForwardSpeed() > stopped) {
        trial.Steps(1);
        ++steps;
        const glm::vec2 now = Ground(trial.car().transform().position());
        distance += glm::length(now - last);
        last = now;
    }
    seconds = Seconds(steps);
}

// The radius of the circle nearest the points (least squares on x² + y² + D x + E y + F = 0).
float CircleRadius(const std::vector<glm::vec2>& points) {
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, sxz = 0, syz = 0, sz = 0;
    const double n = static_cast<double>(points.size());
    for (const glm::vec2& p : points) {
        const double x = p.x, y = p.y, z = x * x + y * y;
        sxx += x * x;
        sxy += x * y;
        syy += y * y;
        sx += x;
        sy += y;
        sxz += x * z;
        syz += y * z;
        sz += z;
    }
    // Normal equations of the fit, solved by Cramer's rule.
    const double a[3][3] = {{sxx, sxy, sx}, {sxy, syy, sy}, {sx, sy, n}};
    const double b[3] = {-sxz, -syz, -sz};
    auto det = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    if (std::abs(d) < 1e-12) return 0.0f;
    double sol[3];
    for (int c = 0; c < 3; ++c) {
        double m[3][3];
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) m[r][k] = k == c ? b[r] : a[r][k];
        }
        sol[c] = det(m) / d;
    }
    const double r2 = sol[0] * sol[0] / 4.0 + sol[1] * sol[1] / 4.0 - sol[2];
    return r2 > 0 ? static_cast<float>(std::sqrt(r2)) : 0.0f;
}

// Full lock to the right at a walking pace held with the accelerator, as a player creeping
// round a hairpin would; the circle is read from the second half, once it has settled.
float TightestTurn(CarTrial& trial) {
    // Clear of the barrier behind the start first: the circle comes back that way.
    const glm::vec3 from = trial.car().transform().position();
    while (glm::length(trial.car().transform().position() - from) < T::kTurnRunUp) {
        trial.Pedal(trial.ForwardSpeed() < T::kTurnSpeed ? 1 : 0);
        trial.Steps(1);
    }
    trial.Steer(1.0f);
    const int total = CarTrial::StepsIn(T::kTurnSeconds);
    std::vector<glm::vec2> circle;
    for (int step = 0; step < total; ++step) {
        trial.Pedal(trial.ForwardSpeed() < T::kTurnSpeed ? 1 : 0);
        trial.Steps(1);
        if (step >= total / 2) circle.push_back(Ground(trial.car().transform().position()));
    }
    return CircleRadius(circle);
}

// Distance covered over kScrapeSeconds + kScrapeAfter at full throttle from kRailRunUp on,
// with the wheel held toward the right-hand rail for the first kScrapeSeconds when `scrape`.
float RailRun(CarTrial& trial, bool scrape, bool& stayed) {
    trial.Pedal(1);
    const glm::vec3 from = trial.car().transform().position();
    while (glm::length(trial.car().transform().position() - from) < T::kRailRunUp) trial.Steps(1);
    const glm::vec3 start = trial.car().transform().position();
    if (scrape) trial.Steer(T::kScrapeAxis);
    trial.Steps(CarTrial::StepsIn(T::kScrapeSeconds));
    trial.Steer(0.0f);
    trial.Steps(CarTrial::StepsIn(T::kScrapeAfter));
    const glm::vec3 end = trial.car().transform().position();
    stayed = trial.gm().outcome() != IngameManager::Outcome::Crashed && std::abs(end.y - start.y) < 1.0f;
    return glm::length(Ground(end) - Ground(start));
}

}  // namespace

CarFigures MeasureCar(int car) {
    CarFigures f;
    f.car = car;
    const CarSpec* spec = CarCatalog::Find(car);
    if (!spec) {
        f.problem = "no car of type " + std::to_string(car) + " in " + CarCatalog::kFile;
        return f;
    }
    f.name = spec->name;
    CarTrial trial(Pad());
    if (!trial.Drive(car)) {
        f.problem = "the car could not be put on the test pad";
        return f;
    }
    const RunUp up = RunUpToTop(trial);
    f.topSpeed = up.top * 3.6f;
    f.toTop = up.toTop;
    StopFromTop(trial, -1, 0.0f, T::kMaxCoast, f.brakeDistance, f.brakeTime);
    trial.Drive(car);
    RunUpToTop(trial);
    StopFromTop(trial, 0, T::kStopped, T::kMaxCoast, f.coastDistance, f.coastTime);
    trial.Drive(car);
    f.turnRadius = TightestTurn(trial);

    CarTrial road(RailedRoad());
    bool clean = false;
    road.Drive(car);
    const float cleanDistance = RailRun(road, false, clean);
    road.Drive(car);
    const float scraped = RailRun(road, true, f.scrapeStays);
    f.scrapeLoss = up.top > 0.0f ? (cleanDistance - scraped) / up.top : 0.0f;
    return f;
}

}  // namespace starlap
