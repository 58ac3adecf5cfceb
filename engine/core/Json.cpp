#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace engine::json {

Json FromFloat(float f) {
    if (!std::isfinite(f)) return Json(0.0);
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    // Whole values keep their float-ness ("1.0"), so a reader can tell them from ints.
    return Json(d);
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

// Builds the document from the parser's events with an explicit stack, so nesting costs no
// recursion and stops at the depth limit. Keys go straight onto the end of the ordered object;
// a repeated key (the last one wins, as usual) is found through a hash index that large
// objects get, so an object with n keys takes O(n), not the ordered map's O(n²).
class Builder {
public:
    explicit Builder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Put(Json(v)); }
    bool string(std::string& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(std::string& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
        if (auto close = error.find("] "); error.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
            error.erase(0, close + 2);
        }
        return false;
    }

    Json root;
    std::string error;

private:
    using Members = std::vector<std::pair<const std::string, Json>>;
    static constexpr std::size_t kIndexFrom = 16;  // smaller objects are searched directly

    struct Frame {
        Json value;
        std::string key;
        std::unordered_map<std::string, std::size_t> index;
    };

    bool Open(Json value) {
        if (stack_.size() >= maxDepth_) {
            error = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        stack_.push_back(Frame{std::move(value), {}, {}});
        return true;
    }

    bool Close() {
        Json done = std::move(stack_.back().value);
        stack_.pop_back();
        return Put(std::move(done));
    }

    bool Put(Json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return true;
        }
        Frame& f = stack_.back();
        if (f.value.is_array()) {
            f.value.get_ref<Json::array_t&>().push_back(std::move(v));
            return true;
        }
        Members& members = f.value.get_ref<Json::object_t&>();
        if (members.size() < kIndexFrom) {
            for (auto& m : members) {
                if (m.first == f.key) {
                    m.second = std::move(v);
                    return true;
                }
            }
        } else {
            if (f.index.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i) f.index.emplace(members[i].first, i);
            }
            auto [it, fresh] = f.index.try_emplace(f.key, members.size());
            if (!fresh) {
                members[it->second].second = std::move(v);
                return true;
            }
        }
        members.emplace_back(std::move(f.key), std::move(v));
        return true;
    }

    std::size_t maxDepth_;
    std::vector<Frame> stack_;
};

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error, const ReadLimits& limits) {
    auto fail = [&](std::string why) -> std::optional<Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes) {
        return fail("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                    std::to_string(limits.maxBytes) + " allowed");
    }
    // The parser takes a NUL byte for the end of the text and would ignore what follows; no JSON
    // text holds a raw NUL (inside strings it must be escaped), so it is an error.
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
        return fail("a NUL byte at offset " + std::to_string(nul) + " (JSON text holds none)");
    }
    Builder b(limits.maxDepth);
    if (!Json::sax_parse(text.begin(), text.end(), &b)) return fail(b.error.empty() ? "not valid JSON" : b.error);
    return std::move(b.root);
}

}  // namespace engine::json
