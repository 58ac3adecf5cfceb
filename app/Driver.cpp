/*
 * Runs the game from lines of text and answers each command. Run reads a line and passes it to
 * HandleLine, Answer looks up the handler by name and merges its result into the reply, and
 * CheckExpectations then has the last word on whether the reply counts as a success. Handlers
 * report failure by throwing, often from Resolve or the static field readers, and the message
 * becomes the reply's error. Run and StepFrames watch the same quit and stop requests, so a
 * command that steps many frames also ends early.
 */
#include "app/Driver.h"

#include "app/StopSignals.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>
#include <iostream>

namespace app {

using engine::Json;

Driver::Driver(engine::Runtime& rt, float frameLength, std::function<void()> step)
    : rt_(rt), frameLength_(frameLength), step_(std::move(step)) {
    RegisterTimeCommands(*this);
    RegisterLookCommands(*this);
    RegisterPlayerCommands(*this);
    RegisterPlatformCommands(*this);
    RegisterGameCommands(*this);
    RegisterLevelCommands(*this);
    // A run with a window or offscreen replaces this with the real one.
    Register("screenshot", [](const Json&) -> Json {
        throw DriverError("a screenshot needs a drawn frame: run with a window or --offscreen, not --headless");
    });
    // Headless runs open no devices; a window or the offscreen driver brings SDL's pads.
    Register("pad", [](const Json&) -> Json {
        throw DriverError("a virtual pad needs SDL's game controllers: run with a window or --offscreen, not --headless");
    });
}

void Driver::Register(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

// Both requests are checked before each frame, so fewer than count frames may run and the caller
// is not told. A count of zero or less runs none.
void Driver::StepFrames(long count) {
    for (long i = 0; i < count && !rt_.quitRequested() && !StopRequested(); ++i) step_();
}

std::string Driver::HandleLine(const std::string& line) {
    // Every line gets exactly one answer, whatever goes wrong while it is handled.
    try {
        // Answer already catches what a handler throws. The catch here covers the rest, such as an
        // exception while expectations are checked or the answer is dumped.
        return Answer(line);
    } catch (const std::exception& e) {
        Json answer = Json::object();
        answer["ok"] = false;
        answer["error"] = e.what();
        return engine::json::Dump(answer);
    }
}

std::string Driver::Answer(const std::string& line) {
    Json answer = Json::object();
    auto fail = [&answer](const std::string& why) {
        answer["ok"] = false;
        answer["error"] = why;
    };
    std::string error;
    auto parsed = engine::json::Parse(line, &error);
    // Such a line is answered at once and never reaches CheckExpectations, because there is no
    // command object to read "expectError" from.
    if (!parsed || !parsed->is_object()) {
        fail("a command is one JSON object per line, like {\"cmd\":\"scene\"}" + (error.empty() ? "" : ": " + error));
        return engine::json::Dump(answer);
    }
    auto cmd = parsed->find("cmd");
    // The lookup happens only when "cmd" is a text. Otherwise it gives end(), and the first branch
    // below must come before the unknown-command branch, which reads "cmd" as a text.
    auto it = cmd != parsed->end() && cmd->is_string() ? handlers_.find(cmd->get<std::string>()) : handlers_.end();
    if (cmd == parsed->end() || !cmd->is_string()) {
        fail("the command has no \"cmd\" text");
    } else if (it == handlers_.end()) {
        fail("unknown command \"" + cmd->get<std::string>() + "\"");
    } else {
        try {
            Json result = it->second(*parsed);
            answer["ok"] = true;
            // The fields are merged after "ok" is set, so a handler result with its own "ok" field
            // would overwrite it.
            for (auto& [k, v] : result.items()) answer[k] = v;
        } catch (const std::exception& e) {
            // Start from an empty object, so that no fields of a half-merged result stay beside
            // the error.
            answer = Json::object();
            fail(e.what());
        }
    }
    // This also runs for a missing or unknown command and for a handler that threw, so a script
    // can expect those failures too.
    CheckExpectations(*parsed, answer);
    return engine::json::Dump(answer);
}

namespace {
// `expected` is contained in `actual`: every key of an object with a contained value, arrays
// element by element, numbers within a millionth.
bool Contains(const Json& actual, const Json& expected) {
    // Extra keys in the actual object are ignored at every depth: {"a":{"b":1}} is contained in
    // {"a":{"b":1,"c":2},"d":3}.
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (const auto& [k, v] : expected.items()) {
            auto it = actual.find(k);
            if (it == actual.end() || !Contains(*it, v)) return false;
        }
        return true;
    }
    if (expected.is_array()) {
        // Arrays get no such leeway: [1] is not contained in [1, 2], because the sizes must be
        // equal.
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (!Contains(actual[i], expected[i])) return false;
        }
        return true;
    }
    // Whole and fractional numbers compare as doubles, so 1 matches 1.0. An expected 0.5 matches
    // 0.5000004 but not 0.500002.
    if (expected.is_number() && actual.is_number()) return std::abs(expected.get<double>() - actual.get<double>()) < 1e-6;
    return actual == expected;
}
}  // namespace

// A script may state what it expects of an answer: "expect" (a part of the answer) or
// "expectError" (the command must fail). An unmet expectation turns the answer into a failure.
void Driver::CheckExpectations(const Json& command, Json& answer) const {
    const bool failed = !answer.value("ok", false);
    auto want = command.find("expectError");
    // A malformed "expectError" fails the command whatever its outcome, so a typing error in a
    // script cannot pass as a met expectation.
    if (want != command.end() && !want->is_boolean()) {
        answer = Json::object();
        answer["ok"] = false;
        answer["error"] = "\"expectError\" must be true or false";
        return;
    }
    const bool wantError = want != command.end() && want->get<bool>();
    if (wantError) {
        if (!failed) {
            answer["ok"] = false;
            answer["error"] = "expected this command to fail, and it did not";
        } else {
            // The expected failure becomes a success, and its message moves to "expectedError" so
            // that it can still be read. "expect" is not looked at on this path.
            answer["ok"] = true;
            answer["expectedError"] = answer["error"];
            answer.erase("error");
        }
        return;
    }
    auto exp = command.find("expect");
    // A command that failed by itself keeps its own error, which says more than a mismatch with
    // "expect" would.
    if (failed || exp == command.end()) return;
    if (!Contains(answer, *exp)) {
        // Copied before the answer is reset, since "got" has to show the answer as it was.
        Json got = answer;
        answer = Json::object();
        answer["ok"] = false;
        answer["error"] = "the answer does not match \"expect\"";
        answer["expected"] = *exp;
        answer["got"] = got;
    }
}

namespace {
enum class LineRead { Line, TooLong, End };

// One line of input, kept only up to kLongestLine bytes: an endless "line" (/dev/zero on the
// standard input) must not take the memory.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    // Tells a last line without a newline, which still counts as a line, from input that ended
    // with nothing more to read.
    bool any = false;
    for (;;) {
        const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            // Reading straight from the buffer bypasses the stream's own state, so the end of
            // input is recorded by hand.
            in.setstate(std::ios::eofbit);
            return any ? LineRead::Line : LineRead::End;
        }
        any = true;
        if (c == '\n') return LineRead::Line;
        // The newline is tested first, so a line of exactly kLongestLine bytes is accepted and one
        // more byte makes it too long. The rest of that line stays unread.
        if (line.size() >= Driver::kLongestLine) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}
}  // namespace

int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    int failures = 0;
    while (!rt_.quitRequested() && !StopRequested()) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
            // No script has such a line: what comes in is not driver commands, so reading stops.
            Json answer = Json::object();
            answer["ok"] = false;
            answer["error"] = "a line longer than " + std::to_string(kLongestLine) +
                              " bytes: this is not a driver script; the driver stops reading";
            out << engine::json::Dump(answer) << '\n' << std::flush;
            ++failures;
            break;
        }
        // Blank lines and comments get no answer. The blank test comes first because front() needs
        // a non-empty line. A # counts only in the first column; after a space the line is handled
        // as a command.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line.front() == '#') continue;
        std::string answer = HandleLine(line);
        // Failures are counted from the dumped text, so "ok" must be the first key and the dump
        // must have no spaces around it. A change to either would make Run return 0 for a failing
        // script.
        if (answer.rfind("{\"ok\":false", 0) == 0) ++failures;
        out << answer << '\n' << std::flush;
    }
    if (StopRequested()) {
        engine::Log::Info("{} received: quitting", StopSignalName());
    } else {
        engine::Log::Info("driver input ended; quitting");
    }
    // Every way out of the loop leads here: end of input, a line that is too long, a stop signal
    // or a quit asked for by the game.
    rt_.SendApplicationQuit();
    return failures == 0 ? 0 : 1;
}

// Null stands for an ambiguous or empty path as well as for a missing object; use Resolve when the
// reason matters.
engine::GameObject* Driver::TryResolve(const std::string& path) const {
    try {
        return &Resolve(path);
    } catch (const DriverError&) {
        return nullptr;
    }
}

// Walks down one name at a time: level holds the candidates, first the root objects and then the
// children of the object just found. Each step must leave exactly one match. Inactive objects are
// not filtered out here.
engine::GameObject& Driver::Resolve(const std::string& path) const {
    if (path.empty()) throw DriverError("the path is empty");
    std::vector<engine::GameObject*> level = rt_.RootObjects();
    engine::GameObject* found = nullptr;
    std::string walked;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Without a further slash, start moves past the end and stops the loop. For "A/B" it goes
        // from 0 to 2 to 4, and 4 is beyond the size of 3.
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        // Empty parts are skipped, so "/A//B/" names the same object as "A/B".
        if (part.empty()) continue;
        walked += (walked.empty() ? "" : "/") + part;
        std::vector<engine::GameObject*> matches;
        for (auto* go : level) {
            // An object waiting to be destroyed does not count, so its replacement can already be
            // found under the same name without being ambiguous.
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
    // Reached when the path holds only slashes, which gives no part to look up.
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
    if (it == c.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
        throw DriverError(std::string("\"") + key + "\" must be a number");
    }
    return it->get<double>();
}

std::int64_t Driver::WholeNumber(const Json& c, const char* key, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    auto it = c.find(key);
    if (it == c.end() || !engine::json::ReadValue(*it, v) || v < lo || v > hi) {
        throw DriverError(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi));
    }
    return v;
}

// The fallback, which is not checked against lo and hi, stands in only for an absent key. A key
// with a wrong value is still an error; NumberOr and BoolOr keep the same rule.
std::int64_t Driver::WholeNumberOr(const Json& c, const char* key, std::int64_t lo, std::int64_t hi, std::int64_t fallback) {
    return c.contains(key) ? WholeNumber(c, key, lo, hi) : fallback;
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
