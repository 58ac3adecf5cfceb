// Driver commands for levels: start one (as --level does), switch the bot on or off, and put an
// object somewhere (a car before a hazard, a coin under the car) for tests.
#include "app/Driver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/LevelIndex.h"
#include "game/gameplay/CarBot.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/IngameManager.h"

namespace app {

using engine::Json;

namespace {

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

glm::vec3 VecField(const Json& c, const char* key) {
    const auto it = c.find(key);
    if (it == c.end() || !it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        throw DriverError(std::string("\"") + key + "\" must be [x, y, z]");
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

Json StartLevel(Driver& d, const Json& c) {
    const double level = Driver::Number(c, "level");
    if (level < 0 || level != static_cast<int>(level)) throw DriverError("\"level\" must be a whole number from 0");
    if (!starlap::DataManager::ins || !starlap::DataManager::ins->playerData) throw DriverError("the player record is not loaded yet");
    // The boot ends by loading its own next scene, which would replace the level at once.
    if (d.runtime().activeSceneName() == starlap::Constant::SCENE_LOADING) {
        throw DriverError("the game is still starting (loading screen); wait for the Home scene");
    }
    if (c.contains("car")) {
        const double car = Driver::Number(c, "car");
        if (car < 0 || car > 4 || car != static_cast<int>(car)) throw DriverError("\"car\" must be a car type from 0 to 4");
        starlap::GameplayLaunch::car = static_cast<int>(car);
    }
    starlap::DataManager::ins->playerData->level = static_cast<int>(level);
    d.runtime().LoadScene(starlap::Constant::SCENE_GAMEPLAY);
    Json j = Json::object();
    j["level"] = static_cast<int>(level);
    j["path"] = starlap::LevelIndex::AssetPath(static_cast<int>(level));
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

Json Place(Driver& d, const Json& c) {
    const std::string path = Driver::Text(c, "path");
    engine::GameObject& go = d.Resolve(path);
    auto& t = go.transform();
    if (c.contains("position")) t.SetPosition(VecField(c, "position"));
    if (c.contains("rotation")) t.SetEulerAngles(VecField(c, "rotation"));
    if (auto* body = go.GetComponent<engine::Rigidbody>(); body && Driver::BoolOr(c, "stop", true)) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    Json j = Json::object();
    j["position"] = Vec(t.position());
    j["rotation"] = Vec(t.eulerAngles());
    return j;
}

}  // namespace

void RegisterLevelCommands(Driver& d) {
    d.Register("level", [&d](const Json& c) { return StartLevel(d, c); });
    d.Register("bot", [](const Json& c) { return Bot(c); });
    d.Register("place", [&d](const Json& c) { return Place(d, c); });
}

}  // namespace app
