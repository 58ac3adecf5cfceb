// The test driver: drives and inspects the running game from a script. It reads one JSON command
// per line and answers each with one JSON object per line ({"ok":true,...} or {"ok":false,
// "error":"..."}). Game time advances only when a command asks for it, so a script is exactly
// repeatable. Commands are grouped by what they do (time, looking, acting as a player, acting as
// the platform); each group registers its handlers in its own file.
#pragma once

#include "engine/core/Json.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>

namespace engine {
class GameObject;
}

namespace app {

// A command that cannot be carried out; its message becomes the answer's "error".
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Driver {
public:
    using Handler = std::function<engine::Json(const engine::Json& command)>;
    static constexpr std::int64_t kLargestCount = std::int64_t{1} << 53;  // "since": counters a double holds exactly
    static constexpr int kLargestTilt = 8;                                // g, per axis
    static constexpr std::size_t kLongestLine = engine::json::ReadLimits{}.maxBytes;  // bytes of one command
    static constexpr double kWorldReach = 10'000.0;                       // m from the origin, per axis ("place")
    // `step` runs one frame of the game (the runner decides how: headless or windowed).
    Driver(engine::Runtime& rt, float frameLength, std::function<void()> step);

    void Register(const std::string& name, Handler handler);
    // Handles one line of input and returns the one-line answer.
    std::string HandleLine(const std::string& line);
    // Reads commands until end of input (lines starting with # are comments), then sends the
    // quit notice. A line longer than kLongestLine ends the input (its answer says so). Returns 0
    // when every answer was ok, 1 otherwise.
    int Run(std::istream& in, std::ostream& out);

    engine::Runtime& runtime() { return rt_; }
    float frameLength() const { return frameLength_; }
    void StepFrames(long count);
    // Resolves "A/B/C" from the scene root by names; a missing or ambiguous path is a DriverError.
    engine::GameObject& Resolve(const std::string& path) const;
    engine::GameObject* TryResolve(const std::string& path) const;

    // Typed access to command fields with clear errors.
    static std::string Text(const engine::Json& c, const char* key);
    static double Number(const engine::Json& c, const char* key);
    static double NumberOr(const engine::Json& c, const char* key, double fallback);
    // A whole number from lo to hi (1.5, 1e300 and texts are errors).
    static std::int64_t WholeNumber(const engine::Json& c, const char* key, std::int64_t lo, std::int64_t hi);
    static std::int64_t WholeNumberOr(const engine::Json& c, const char* key, std::int64_t lo, std::int64_t hi,
                                      std::int64_t fallback);
    static bool Bool(const engine::Json& c, const char* key);
    static bool BoolOr(const engine::Json& c, const char* key, bool fallback);

private:
    std::string Answer(const std::string& line);
    void CheckExpectations(const engine::Json& command, engine::Json& answer) const;

    engine::Runtime& rt_;
    float frameLength_;
    std::function<void()> step_;
    std::map<std::string, Handler> handlers_;
};

// Command groups (each in its own file).
void RegisterTimeCommands(Driver& d);
void RegisterLookCommands(Driver& d);
void RegisterPlayerCommands(Driver& d);
void RegisterPlatformCommands(Driver& d);
void RegisterGameCommands(Driver& d);
void RegisterLevelCommands(Driver& d);
// Widget fields (text, sprite, tint, fill, value, pressable, group alpha, animator) for `get`.
void DescribeWidgets(engine::GameObject& go, engine::Json& out);

// One object as the driver reports it: flags, components, position, widget state.
engine::Json DescribeObject(engine::GameObject& go);

}  // namespace app
