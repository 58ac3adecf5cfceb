/*
 * Turns JSON text into readers that fetch typed values by key and gather problems instead of
 * throwing on bad data. Open loads an asset and hands its text to FromText, which takes the parsed
 * tree from a shared memo or parses it. Readers made by Child and Items point into that same tree
 * and share one State, so problems and the marks of what was read end up in one place.
 * UnknownFields compares those marks with the whole tree, so it is meaningful only after all
 * reading is done.
 */
#include "game/core/DataReader.h"

#include "engine/platform/Paths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace starlap {

namespace {

// Stands in for an absent object, so lookups need no null check. It is static because readers hold
// a bare pointer to their node.
const engine::Json& Empty() {
    static const engine::Json empty = engine::Json::object();
    return empty;
}

// Keeps a message short: a dump over 60 bytes is cut to 57 plus three dots, 60 in all.
std::string Shown(const engine::Json& v) {
    std::string text = engine::json::Dump(v);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// The range is tested as a double, before narrowing: 1e39 is a finite double but too large for a
// float, so it is refused. On failure `out` is left alone.
bool Finite(const engine::Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// Texts parsed lately, most recent first. Keyed by the whole text, so a changed file can never
// be read from here; bounded by the text kept, the least recently read going first.
class ParseMemo {
public:
    std::shared_ptr<const engine::Json> Find(std::string_view text) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->text != text) continue;
            // Moves the hit to the front and shifts the ones before it back by one: A B C with a
            // hit on C becomes C A B.
            std::rotate(entries_.begin(), it, it + 1);
            return entries_.front().root;
        }
        return nullptr;
    }
    void Keep(std::string_view text, std::shared_ptr<const engine::Json> root) {
        // A text larger than the whole budget is not kept. This also means the loop below stops at
        // the latest when only the new entry is left.
        if (text.size() > kMaxText) return;
        std::lock_guard lock(mutex_);
        entries_.insert(entries_.begin(), Entry{std::string(text), std::move(root)});
        kept_ += text.size();
        // Drops from the back, the least recently used end. With 200 KiB held, adding 100 KiB
        // makes 300, so entries go until at most 256 remain. A dropped tree lives on while a
        // reader's State still shares it.
        while (kept_ > kMaxText) {
            kept_ -= entries_.back().text.size();
            entries_.pop_back();
        }
    }

private:
    static constexpr std::size_t kMaxText = 256 * 1024;  // every shipped data file fits several times over
    struct Entry {
        std::string text;
        std::shared_ptr<const engine::Json> root;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::size_t kept_ = 0;
};

// One memo for the whole process, created on first use; its mutex guards the entries between
// threads.
ParseMemo& Memo() {
    static ParseMemo memo;
    return memo;
}

}  // namespace

// `node` must lie in the tree that `state` owns, or be Empty(); the shared state is what keeps
// that tree alive.
DataReader::DataReader(std::shared_ptr<State> state, const engine::Json* node, std::string path)
    : state_(std::move(state)), node_(node), path_(std::move(path)) {}

DataReader DataReader::FromText(const std::string& file, std::string_view text) {
    // Each call gets a State of its own even when the tree comes from the memo, so problems and
    // read marks do not leak between two readings of the same text.
    auto state = std::make_shared<State>();
    state->file = file;
    state->root = Memo().Find(text);
    if (!state->root) {
        // The one reader of outside JSON: depth and size limits, and its message (line and
        // column) points at the mistake. A number too large for a double is a problem here, not
        // a throw.
        std::string error;
        if (auto doc = engine::json::Parse(text, &error)) {
            state->root = std::make_shared<const engine::Json>(std::move(*doc));
            Memo().Keep(text, state->root);
        } else {
            // Failed parses are not put in the memo, so the same bad text is reported again under
            // whichever file name it is read. The empty object lets the caller go on reading
            // without a special case.
            state->problems.push_back(file + ": not valid JSON: " + error);
            state->root = std::make_shared<const engine::Json>(engine::Json::object());
        }
    }
    // Valid JSON such as a bare list is reported once here; lookups in it then find nothing,
    // because they test for an object first.
    if (state->problems.empty() && !state->root->is_object()) {
        state->problems.push_back(file + ": expected a JSON object at the top, found " + Shown(*state->root));
    }
    const engine::Json* root = state->root.get();
    return DataReader(state, root, "");
}

DataReader DataReader::Open(const std::string& assetPath) {
    std::string text;
    try {
        text = engine::Paths::ReadAsset(assetPath);
    } catch (const std::exception& e) {
        // An unreadable file gives a working reader over an empty object, with the read error as
        // its first problem.
        auto state = std::make_shared<State>();
        state->file = assetPath;
        state->root = std::make_shared<const engine::Json>(engine::Json::object());
        state->problems.push_back(assetPath + ": cannot be read (" + e.what() + ")");
        const engine::Json* root = state->root.get();
        return DataReader(state, root, "");
    }
    return FromText(assetPath, text);
}

bool DataReader::Has(const char* key) const {
    const engine::Json* v = node_->is_object() ? engine::json::Member(*node_, key) : nullptr;
    // Asking counts as reading, so a key that is only tested for is not listed as unknown.
    Seen(v);
    return v != nullptr;
}

std::vector<std::string> DataReader::UnknownFields() const {
    std::vector<std::string> out;
    // The lambda takes itself as a parameter because it cannot call itself by name.
    auto walk = [&](auto& self, const engine::Json& node, const std::string& path) -> void {
        if (node.is_array()) {
            // List entries are not checked for a mark themselves, only the fields inside them;
            // plain numbers, as in a vector, end at the object test below.
            for (std::size_t i = 0; i < node.size(); ++i) self(self, node[i], path + "[" + std::to_string(i) + "]");
            return;
        }
        if (!node.is_object()) return;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string where = path.empty() ? it.key() : path + "." + it.key();
            // Marks are node addresses, which hold because the tree is const and shared. An unread
            // object is listed once and its inner fields are not listed as well.
            if (state_->read.count(&it.value()) == 0) {
                out.push_back(state_->file + ": " + where + ": unknown field");
            } else {
                self(self, it.value(), where);
            }
        }
    };
    walk(walk, *state_->root, "");
    return out;
}

std::string DataReader::Where(std::string_view key) const {
    // With path "track[3]" and key "length" this builds "file: track[3].length"; at the top level
    // the dot is left out.
    std::string where = state_->file + ": " + path_;
    if (!key.empty()) {
        if (!path_.empty()) where += ".";
        where += key;
    }
    return where;
}

void DataReader::Fail(std::string_view key, std::string_view why) {
    // A rule of the whole file reads "file: why", not "file: : why".
    const std::string where = path_.empty() && key.empty() ? state_->file : Where(key);
    state_->problems.push_back(where + ": " + std::string(why));
}

void DataReader::Wrong(const char* key, std::string_view expected, const engine::Json& found) {
    Fail(key, "expected " + std::string(expected) + ", found " + Shown(found));
}

DataReader DataReader::Child(const char* key) const {
    const engine::Json* v = node_->is_object() ? engine::json::Member(*node_, key) : nullptr;
    Seen(v);
    std::string path = path_.empty() ? key : path_ + "." + key;
    if (v && !v->is_object()) {
        // The cast is needed because Child is const; Wrong changes only the shared State, not this
        // reader. A value of the wrong type is then treated like an absent one.
        const_cast<DataReader*>(this)->Wrong(key, "an object", *v);
        v = nullptr;
    }
    // The path is passed on even for an absent object, so a Require on the result names the full
    // place.
    return DataReader(state_, v ? v : &Empty(), path);
}

std::vector<DataReader> DataReader::Items(const char* key, bool required) const {
    std::vector<DataReader> items;
    const engine::Json* v = node_->is_object() ? engine::json::Member(*node_, key) : nullptr;
    Seen(v);
    auto* self = const_cast<DataReader*>(this);
    if (!v) {
        // `required` matters only for an absent key; a value of another type is reported either
        // way.
        if (required) self->Fail(key, "missing; expected a list");
        return items;
    }
    if (!v->is_array()) {
        self->Wrong(key, "a list", *v);
        return items;
    }
    const std::string base = path_.empty() ? key : path_ + "." + key;
    for (std::size_t i = 0; i < v->size(); ++i) {
        // Entries are not checked for being objects here. Keyed lookups in a plain value find
        // nothing, and value() gives the raw entry.
        items.push_back(DataReader(state_, &(*v)[i], base + "[" + std::to_string(i) + "]"));
    }
    return items;
}

bool ReadValue(const engine::Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool ReadValue(const engine::Json& v, int& out) { return engine::json::ReadIntegral(v, out); }

bool ReadValue(const engine::Json& v, float& out) { return Finite(v, out); }

bool ReadValue(const engine::Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool ReadValue(const engine::Json& v, glm::vec2& out) {
    // The length must match exactly; extra numbers are not ignored. If the second number is bad,
    // `out.x` is already written, which is why DataReader::Read converts into a temporary and
    // copies it only on success.
    if (!v.is_array() || v.size() != 2) return false;
    return Finite(v[0], out.x) && Finite(v[1], out.y);
}

bool ReadValue(const engine::Json& v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    return Finite(v[0], out.x) && Finite(v[1], out.y) && Finite(v[2], out.z);
}

bool ReadValue(const engine::Json& v, glm::vec4& out) {
    // All four numbers are required: a colour given as three is refused, with no default for the
    // fourth.
    if (!v.is_array() || v.size() != 4) return false;
    return Finite(v[0], out.x) && Finite(v[1], out.y) && Finite(v[2], out.z) && Finite(v[3], out.w);
}

}  // namespace starlap
