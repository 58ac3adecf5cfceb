// Reads one JSON data file (a level, the car table) and records where a value went wrong, as
//   "levels/level7.json: track[3].length: expected metres above 0, found -2"
// Require() reports a missing or mistyped key; Optional() keeps the default when the key is
// absent and reports a present but wrong value. Child()/Item() read inside objects and arrays
// and share the parent's list of problems, so one pass collects every mistake in the file.
#pragma once

#include "engine/core/Json.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace starlap {

class DataReader {
public:
    // Reads an asset (e.g. "levels/level2.json"): a missing file or a parse error (with its
    // line and column) is the first problem.
    static DataReader Open(const std::string& assetPath);
    // Reads text already in memory, named `file` in the messages (tests, tools). A text read
    // before is not parsed again (the same file opened by each of a scene's effect copies).
    static DataReader FromText(const std::string& file, std::string_view text);

    bool Has(const char* key) const;
    // Kinds read: bool, int, float, std::string, glm::vec2, glm::vec3 ([x, y, z]),
    // glm::vec4 ([r, g, b, a]).
    template <class T>
    bool Require(const char* key, T& out, std::string_view expected);
    template <class T>
    bool Optional(const char* key, T& out, std::string_view expected);

    // The object under `key` (absent: an empty reader that reads nothing and reports nothing).
    DataReader Child(const char* key) const;
    // The array under `key`: its entries as readers ("key[i]"). A missing required array is a
    // problem; a present value that is not an array is always one.
    std::vector<DataReader> Items(const char* key, bool required) const;

    // A cross-field rule broken at `key` of this object.
    void Fail(std::string_view key, std::string_view why);
    bool ok() const { return state_->problems.empty(); }
    // Every key of the file that no reading asked for ("file: track[2].lenght: unknown field"):
    // a misspelt field is otherwise silently left at its default.
    std::vector<std::string> UnknownFields() const;
    const std::vector<std::string>& problems() const { return state_->problems; }
    const engine::Json& value() const { return *node_; }
    const std::string& path() const { return path_; }

private:
    struct State {
        std::string file;
        // Shared with the other readers of the same text: a parse is kept and reused (never
        // changed) while a file reads the same, byte for byte.
        std::shared_ptr<const engine::Json> root;
        std::vector<std::string> problems;
        std::unordered_set<const engine::Json*> read;  // values some reading asked for
    };
    void Seen(const engine::Json* v) const {
        if (v) state_->read.insert(v);
    }
    DataReader(std::shared_ptr<State> state, const engine::Json* node, std::string path);
    std::string Where(std::string_view key) const;
    void Wrong(const char* key, std::string_view expected, const engine::Json& found);
    template <class T>
    bool Read(const char* key, T& out, std::string_view expected, bool required);

    std::shared_ptr<State> state_;
    const engine::Json* node_;
    std::string path_;
};

// Kinds the reader converts; false when the value has another shape.
bool ReadValue(const engine::Json& v, bool& out);
bool ReadValue(const engine::Json& v, int& out);
bool ReadValue(const engine::Json& v, float& out);
bool ReadValue(const engine::Json& v, std::string& out);
bool ReadValue(const engine::Json& v, glm::vec2& out);
bool ReadValue(const engine::Json& v, glm::vec3& out);
bool ReadValue(const engine::Json& v, glm::vec4& out);

template <class T>
bool DataReader::Read(const char* key, T& out, std::string_view expected, bool required) {
    const engine::Json* v = node_->is_object() ? engine::json::Member(*node_, key) : nullptr;
    Seen(v);
    if (!v) {
        if (required) Fail(key, std::string("missing; expected ") + std::string(expected));
        return false;
    }
    T read{};
    if (!ReadValue(*v, read)) {
        Wrong(key, expected, *v);
        return false;
    }
    out = read;
    return true;
}

template <class T>
bool DataReader::Require(const char* key, T& out, std::string_view expected) {
    return Read(key, out, expected, true);
}

template <class T>
bool DataReader::Optional(const char* key, T& out, std::string_view expected) {
    return Read(key, out, expected, false);
}

}  // namespace starlap
