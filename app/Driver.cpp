#include "app/Driver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <iostream>

namespace app {

using engine::Json;

Driver::Driver(engine::Runtime& rt, float frameLength, std::function<void()> step)
    : rt_(rt), frameLength_(frameLength), step_(std::move(step)) {
    RegisterTimeCommands(*this);
    RegisterLookCommands(*this);
    RegisterPlayerCommands(*this);
    RegisterPlatformCommands(*this);
}

void Driver::Register(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

void Driver::StepFrames(long count) {
    for (long i = 0; i < count && !rt_.quitRequested(); ++i) step_();
}

std::string Driver::HandleLine(const std::string& line) {
    Json answer = Json::object();
    auto parsed = engine::json::Parse(line);
    if (!parsed || !parsed->is_object()) {
        answer["ok"] = false;
        answer["error"] = "a command is one JSON object per line, like {\"cmd\":\"scene\"}";
        return engine::json::Dump(answer);
    }
    auto cmd = parsed->find("cmd");
    if (cmd == parsed->end() || !cmd->is_string()) {
        answer["ok"] = false;
        answer["error"] = "the command has no \"cmd\" text";
        return engine::json::Dump(answer);
    }
    auto it = handlers_.find(cmd->get<std::string>());
    if (it == handlers_.end()) {
        answer["ok"] = false;
        answer["error"] = "unknown command \"" + cmd->get<std::string>() + "\"";
        return engine::json::Dump(answer);
    }
    try {
        Json result = it->second(*parsed);
        answer["ok"] = true;
        for (auto& [k, v] : result.items()) answer[k] = v;
    } catch (const std::exception& e) {
        answer = Json::object();
        answer["ok"] = false;
        answer["error"] = e.what();
    }
    return engine::json::Dump(answer);
}

int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!rt_.quitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << HandleLine(line) << '\n' << std::flush;
    }
    engine::Log::Info("driver input ended; quitting");
    rt_.SendApplicationQuit();
    return 0;
}

engine::GameObject* Driver::TryResolve(const std::string& path) const {
    try {
        return &Resolve(path);
    } catch (const DriverError&) {
        return nullptr;
    }
}

engine::GameObject& Driver::Resolve(const std::string& path) const {
    if (path.empty()) throw DriverError("the path is empty");
    std::vector<engine::GameObject*> level = rt_.RootObjects();
    engine::GameObject* found = nullptr;
    std::string walked;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (part.empty()) continue;
        walked += (walked.empty() ? "" : "/") + part;
        std::vector<engine::GameObject*> matches;
        for (auto* go : level) {
            if (go->name == part && !go->IsDestroyPending()) matches.push_back(go);
        }
        if (matches.empty()) throw DriverError("no object at \"" + walked + "\"");
        if (matches.size() > 1) {
            throw DriverError("\"" + walked + "\" is ambiguous: " + std::to_string(matches.size()) + " objects have that name");
        }
        found = matches.front();
        level.clear();
        for (auto* t : found->transform().children()) level.push_back(&t->gameObject());
    }
    if (!found) throw DriverError("the path names no object");
    return *found;
}

std::string Driver::Text(const Json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_string()) throw DriverError(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

double Driver::Number(const Json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number()) throw DriverError(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

double Driver::NumberOr(const Json& c, const char* key, double fallback) {
    return c.contains(key) ? Number(c, key) : fallback;
}

bool Driver::Bool(const Json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_boolean()) throw DriverError(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

bool Driver::BoolOr(const Json& c, const char* key, bool fallback) { return c.contains(key) ? Bool(c, key) : fallback; }

}  // namespace app
