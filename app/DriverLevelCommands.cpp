// Driver commands for levels: start one (as --level does), switch the bot on or off, ask how the
// run stands (or wait until it ends), put an object somewhere (a car before a hazard, a coin under
// the car) for tests, read a replay file (its pose at a step, its split times) and look at the
// ghost and the run's splits.
#include "app/Driver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/LevelIndex.h"
#include "game/gameplay/CarBot.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/GhostCar.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Replay.h"
#include "game/ui/LevelScreens.h"

#include <cmath>
#include <limits>
#include <optional>

namespace app {

using engine::Json;

namespace {

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// [x, y, z] of finite numbers, each within `reach` of 0 (a float that overflows, or a NaN, would
// put a body where the physics cannot follow it).
glm::vec3 VecField(const Json& c, const char* key, double reach, const char* what) {
    const auto it = c.find(key);
    const std::string wanted = std::string("\"") + key + "\" must be [x, y, z] of " + what;
    if (it == c.end() || !it->is_array() || it->size() != 3) throw DriverError(wanted);
    glm::vec3 v{0.0f};
    for (int i = 0; i < 3; ++i) {
        const Json& e = (*it)[static_cast<std::size_t>(i)];
        const double d = e.is_number() ? e.get<double>() : std::nan("");
        if (!std::isfinite(d) || std::abs(d) > reach) throw DriverError(wanted + ", got " + engine::json::Dump(*it));
        v[i] = static_cast<float>(d);
    }
    return v;
}

Json StartLevel(Driver& d, const Json& c) {
    if (!starlap::DataManager::ins || !starlap::DataManager::ins->playerData) throw DriverError("the player record is not loaded yet");
    // The level table bounds the number before anything is computed from it.
    const int count = starlap::LevelCount();
    if (count <= 0) throw DriverError("the level table is not loaded yet");
    std::int64_t wanted = 0;
    const auto field = c.find("level");
    if (field == c.end() || !engine::json::ReadValue(*field, wanted) || wanted < 0 || wanted >= count) {
        throw DriverError("\"level\" must be a whole number from 0 to " + std::to_string(count - 1) + " (the level table holds " +
                          std::to_string(count) + " levels)" + (field == c.end() ? "" : ", got " + engine::json::Dump(*field)));
    }
    const int level = static_cast<int>(wanted);
    // The boot ends by loading its own next scene, which would replace the level at once.
    if (d.runtime().activeSceneName() == starlap::Constant::SCENE_LOADING) {
        throw DriverError("the game is still starting (loading screen); wait for the Home scene");
    }
    if (c.contains("car")) {
        const double car = Driver::Number(c, "car");
        if (car < 0 || car > 4 || car != static_cast<int>(car)) throw DriverError("\"car\" must be a car type from 0 to 4");
        starlap::GameplayLaunch::car = static_cast<int>(car);
    }
    starlap::DataManager::ins->playerData->level = level;
    d.runtime().LoadScene(starlap::Constant::SCENE_GAMEPLAY);
    Json j = Json::object();
    j["level"] = level;
    j["path"] = starlap::LevelIndex::AssetPath(level);
    return j;
}

Json Bot(const Json& c) {
    const bool on = Driver::Bool(c, "on");
    starlap::GameplayLaunch::bot = on;
    Json j = Json::object();
    j["bot"] = on;
    auto* gm = starlap::IngameManager::ins.Get();
    if (!gm) return j;  // takes effect when a level starts
    auto* bot = gm->GetComponent<starlap::CarBot>();
    if (on && !bot) gm->gameObject().AddComponent<starlap::CarBot>();
    if (!on && bot) {
        // Let go of everything the bot holds, as a player lifting their thumbs.
        gm->EndDragCarAccelerator_up();
        gm->EndDragCarAccelerator_down();
        engine::GameObject::Destroy(*bot);
    }
    return j;
}

const char* OutcomeName(starlap::IngameManager::Outcome o) {
    using O = starlap::IngameManager::Outcome;
    switch (o) {
        case O::Running: return "running";
        case O::Finished: return "finished";
        case O::Crashed: return "crashed";
        case O::Abandoned: return "abandoned";
    }
    return "?";
}

Json RunState() {
    Json j = Json::object();
    const auto* m = starlap::IngameManager::ins.Get();
    if (!m) {
        j["outcome"] = "none";
        return j;
    }
    const starlap::RunResult r = m->Result("");
    j["outcome"] = OutcomeName(m->outcome());
    j["level"] = r.level;
    j["car"] = r.car;
    j["steps"] = r.steps;
    j["time"] = engine::json::FromFloat(r.runTime);
    j["coins"] = r.coins;
    j["coinsInLevel"] = r.coinsInLevel;
    j["stars"] = r.stars;
    return j;
}

// {"cmd":"run"}: how the level's run stands; with "until":"ended", frames run until it has ended
// (finished, crashed or left), at most "timeout" game seconds.
Json Run(Driver& d, const Json& c) {
    if (!c.contains("until")) return RunState();
    if (Driver::Text(c, "until") != "ended") throw DriverError("\"until\" takes \"ended\"");
    const double timeout = Driver::NumberOr(c, "timeout", 150.0);
    if (timeout < 0 || timeout > 86400) throw DriverError("\"timeout\" must be between 0 and 86400 seconds");
    const long maxFrames = static_cast<long>(std::ceil(timeout / d.frameLength()));
    auto ended = [] {
        const auto* m = starlap::IngameManager::ins.Get();
        return m && m->outcome() != starlap::IngameManager::Outcome::Running;
    };
    for (long i = 0; !ended(); ++i) {
        if (i >= maxFrames || d.runtime().quitRequested()) {
            throw DriverError("the run did not end within " + std::to_string(timeout) + " s");
        }
        d.StepFrames(1);
    }
    return RunState();
}

Json Place(Driver& d, const Json& c) {
    const std::string path = Driver::Text(c, "path");
    engine::GameObject& go = d.Resolve(path);
    auto& t = go.transform();
    // Both are checked before either is applied: a refused command changes nothing.
    std::optional<glm::vec3> position, rotation;
    if (c.contains("position")) position = VecField(c, "position", Driver::kWorldReach, "metres within 10 km of the origin");
    if (c.contains("rotation")) rotation = VecField(c, "rotation", std::numeric_limits<float>::max(), "finite degrees");
    if (position) t.SetPosition(*position);
    if (rotation) t.SetEulerAngles(*rotation);
    if (auto* body = go.GetComponent<engine::Rigidbody>(); body && Driver::BoolOr(c, "stop", true)) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    Json j = Json::object();
    j["position"] = Vec(t.position());
    j["rotation"] = Vec(t.eulerAngles());
    return j;
}

Json Quat(const glm::quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }

Json PoseJson(const starlap::RunPose& p) {
    Json j = Json::object();
    j["position"] = Vec(p.position);
    j["rotation"] = Quat(p.rotation);
    return j;
}

// A replay file as the game reads it: its run, its pose at "step" (when it keeps poses), its
// input changes when asked ("changes": true) and the split times found on its poses at the
// split points of the level being played.
Json ReplayInfo(const Json& c) {
    const std::string file = Driver::Text(c, "file");
    starlap::Replay r;
    try {
        r = starlap::Replay::Load(file, "");
    } catch (const starlap::ReplayError& e) {
        throw DriverError(e.what());
    }
    Json j = Json::object();
    j["level"] = r.level;
    j["car"] = r.car;
    j["steps"] = r.steps;
    j["startStep"] = r.startStep;
    j["result"] = r.end.result;
    j["time"] = engine::json::FromFloat(r.end.time);
    j["poses"] = r.HasPoses();
    if (c.contains("step")) {
        const auto step = Driver::WholeNumber(c, "step", 0, std::max(r.steps - 1, 0));
        if (!r.HasPoses()) throw DriverError("'" + file + "' keeps no poses");
        j["pose"] = PoseJson(r.poses[static_cast<std::size_t>(step)]);
    }
    if (Driver::BoolOr(c, "changes", false)) {
        Json changes = Json::array();
        for (const auto& ch : r.changes) {
            changes.push_back(Json::array({ch.step, std::string(1, static_cast<char>(ch.kind)), engine::json::FromFloat(ch.value)}));
        }
        j["changes"] = changes;
    }
    if (const auto* gm = starlap::IngameManager::ins.Get(); gm && gm->currentLevel) {
        Json splits = Json::array();
        for (int s : starlap::SplitSteps(r, gm->currentLevel->splits)) splits.push_back(s);
        j["splits"] = splits;
    }
    return j;
}

// The ghost as it stands, and the run it drives.
Json Ghost() {
    const auto* gm = starlap::IngameManager::ins.Get();
    if (!gm) throw DriverError("no level is being played");
    const auto* ghost = gm->GetComponent<starlap::GhostCar>();
    Json j = Json::object();
    j["enabled"] = starlap::GhostCar::Enabled();
    j["rival"] = starlap::RunSourceLabel(gm->rival().source);
    j["shown"] = ghost && ghost->shown();
    j["step"] = ghost ? ghost->step() : -1;
    if (ghost && ghost->model()) {
        const auto& t = ghost->model()->transform();
        j["position"] = Vec(t.position());
        j["rotation"] = Quat(t.rotation());
    }
    Json splits = Json::array();
    for (const auto& s : gm->splits()) {
        Json one = Json::object();
        one["steps"] = s.steps;
        one["rival"] = s.rival ? Json(*s.rival) : Json();
        splits.push_back(one);
    }
    j["splits"] = splits;
    j["clock"] = gm->clock().steps;
    j["runs"] = gm->runs();
    return j;
}

}  // namespace

void RegisterLevelCommands(Driver& d) {
    d.Register("level", [&d](const Json& c) { return StartLevel(d, c); });
    d.Register("bot", [](const Json& c) { return Bot(c); });
    d.Register("place", [&d](const Json& c) { return Place(d, c); });
    d.Register("run", [&d](const Json& c) { return Run(d, c); });
    d.Register("replay", [](const Json& c) { return ReplayInfo(c); });
    d.Register("ghost", [](const Json&) { return Ghost(); });
}

}  // namespace app
