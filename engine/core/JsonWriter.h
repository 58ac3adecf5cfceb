// Writes compact JSON text straight into a string, keys in the order they are written. Used for
// records saved often (the player record), where building a document tree first costs more than
// the save itself. Floats are written in shortest round-trip form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& Bool(bool v);
    JsonWriter& Int(std::int64_t v);
    JsonWriter& Float(float v);
    JsonWriter& String(std::string_view v);

    template <class T>
    JsonWriter& Field(std::string_view key, const T& v) {
        Key(key);
        return Value(v);
    }
    JsonWriter& Value(bool v) { return Bool(v); }
    JsonWriter& Value(int v) { return Int(v); }
    JsonWriter& Value(float v) { return Float(v); }
    JsonWriter& Value(const std::string& v) { return String(v); }
    template <class T>
    JsonWriter& Value(const std::vector<T>& v) {
        BeginArray();
        for (const auto& e : v) Value(static_cast<T>(e));
        return EndArray();
    }

    const std::string& text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void Separate();
    std::string out_;
    bool needComma_ = false;
};

}  // namespace engine
