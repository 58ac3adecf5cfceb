// Driver commands that look at the game: scene, tree, get, record, prefs, log.
#include "app/Driver.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "game/core/DataManager.h"

#include <cxxabi.h>

#include <memory>

namespace app {

using engine::Json;

namespace {

// Gives the unqualified class name of a component's runtime type: typeid names the derived class,
// and the part after the last "::" is kept, so starlap::DataManager becomes DataManager. When
// demangling fails, the raw typeid name goes through the same cut.
std::string TypeName(const engine::Component& c) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must be released with
    // std::free and not with delete.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : typeid(c).name();
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Appends one entry for this object and then recurses, so a parent precedes its children in the
// flat array. The path is built on the way down by adding "/" and the child's name; siblings with
// the same name therefore get the same path.
void Walk(engine::GameObject& go, const std::string& path, Json& out, int depth) {
    Json e = Json::object();
    e["path"] = path;
    e["tag"] = go.tag;
    e["activeSelf"] = go.activeSelf();
    e["activeInHierarchy"] = go.activeInHierarchy();
    Json comps = Json::array();
    for (const auto& c : go.components()) comps.push_back(TypeName(*c));
    e["components"] = comps;
    e["position"] = Vec(go.transform().position());
    out.push_back(std::move(e));
    // The check follows the push: with the start at depth 0, an object at depth 65 is still listed
    // but its children are not. This bounds the recursion.
    if (depth > 64) return;
    for (auto* t : go.transform().children()) {
        // A child waiting to be destroyed is left out together with everything below it. The
        // object the walk starts from is not tested here.
        if (!t->gameObject().IsDestroyPending()) Walk(t->gameObject(), path + "/" + t->gameObject().name, out, depth + 1);
    }
}

// The JSON type of "value" follows the stored kind, and "kind" is sent along so that a reader can
// tell an int from a float.
Json PrefValue(const engine::PrefEntry& e) {
    Json j = Json::object();
    j["kind"] = std::string(engine::PrefKindName(e.kind));
    switch (e.kind) {
        case engine::PrefKind::Int: j["value"] = e.intValue; break;
        case engine::PrefKind::Float: j["value"] = engine::json::FromFloat(static_cast<float>(e.floatValue)); break;
        case engine::PrefKind::Text: j["value"] = e.textValue; break;
    }
    return j;
}

}  // namespace

// Describes a single object in more detail than a Walk entry: components carry their enabled flag,
// and children are given by name only, one level deep. DescribeWidgets receives the same JSON
// object last, after the common fields are set.
Json DescribeObject(engine::GameObject& go) {
    Json j = Json::object();
    j["name"] = go.name;
    j["tag"] = go.tag;
    j["activeSelf"] = go.activeSelf();
    j["activeInHierarchy"] = go.activeInHierarchy();
    Json comps = Json::array();
    for (const auto& c : go.components()) {
        Json cj = Json::object();
        cj["type"] = TypeName(*c);
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    j["components"] = comps;
    j["position"] = Vec(go.transform().position());
    Json kids = Json::array();
    for (auto* t : go.transform().children()) kids.push_back(t->gameObject().name);
    j["children"] = kids;
    DescribeWidgets(go, j);
    return j;
}

// Handlers that need the runtime capture the driver by reference, so it must outlive them. Each
// handler returns a JSON object, and a request that cannot be met is reported by throwing
// DriverError.
void RegisterLookCommands(Driver& d) {
    d.Register("scene", [&d](const Json&) {
        auto& rt = d.runtime();
        Json j = Json::object();
        j["scene"] = rt.activeSceneName();
        j["timeScale"] = rt.time().timeScale;
        j["time"] = rt.time().time;
        j["unscaledTime"] = rt.time().unscaledTime;
        j["frame"] = rt.time().frameCount;
        return j;
    });
    d.Register("tree", [&d](const Json& c) {
        Json objects = Json::array();
        // With a path, the reply's paths begin with the text as requested: asking for "A/B" lists
        // "A/B" and then "A/B/C". Without one, every root object starts its own walk at depth 0.
        if (c.contains("path")) {
            const std::string path = Driver::Text(c, "path");
            Walk(d.Resolve(path), path, objects, 0);
        } else {
            for (auto* root : d.runtime().RootObjects()) Walk(*root, root->name, objects, 0);
        }
        Json j = Json::object();
        j["objects"] = objects;
        return j;
    });
    d.Register("get", [&d](const Json& c) { return DescribeObject(d.Resolve(Driver::Text(c, "path"))); });
    d.Register("record", [](const Json&) {
        auto* dm = starlap::DataManager::ins.Get();
        // The manager and its record are tested separately, because the manager can exist while
        // playerData is still null.
        if (!dm || !dm->playerData) throw DriverError("the player record is not loaded yet");
        Json j = Json::object();
        j["record"] = dm->playerData->ToJson();
        return j;
    });
    d.Register("prefs", [](const Json& c) {
        const std::string key = Driver::Text(c, "key");
        auto store = engine::Prefs::Store();
        if (!store) throw DriverError("no prefs store is open");
        auto e = store->Get(key);
        Json j = Json::object();
        j["key"] = key;
        j["exists"] = e.has_value();
        // A missing key is not an error: the reply then has "exists" false and neither "kind" nor
        // "value", which sets it apart from a stored 0 or empty text.
        if (e) {
            const Json value = PrefValue(*e);  // items() only views its document
            for (auto& [k, v] : value.items()) j[k] = v;
        }
        return j;
    });
    d.Register("log", [](const Json& c) {
        const std::int64_t since = Driver::WholeNumberOr(c, "since", 0, Driver::kLargestCount, 0);
        Json lines = Json::array();
        for (const auto& l : engine::Log::Since(static_cast<std::int64_t>(since))) {
            Json lj = Json::object();
            lj["n"] = l.number;
            lj["level"] = std::string(engine::Log::LevelName(l.level));
            lj["text"] = l.text;
            lines.push_back(std::move(lj));
        }
        Json j = Json::object();
        j["lines"] = lines;
        // Sent even when no line matched, so the caller still learns how far the log has got.
        j["last"] = engine::Log::LastNumber();
        return j;
    });
}

}  // namespace app
