// The one reader of outside JSON: depth and size limits, linear time in keys, clear errors,
// and the typed readers' rules for numbers.
#include "engine/core/Json.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Feeds json::Parse texts that are too deep, too long, repetitive or malformed, and checks either
// the document it returns or the reason it writes to the error string. The last test takes one
// parsed document and passes it to json::Read, whose bool result says whether the value fitted the
// target type. The helper joins two equal runs, so Nested(2, '[', ']') gives "[[]]".
std::string Nested(std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonReadTest, NestingBeyondTheLimitIsAClearErrorNotACrash) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The last two cases pin the limit from both sides: maxDepth levels pass, one more is refused.
    const std::vector<Case> cases = {
        {Nested(100000, '[', ']'), false},
        {std::string(100000, '[') + "1", false},  // never closed either
        {[] {
             std::string s;
             for (int i = 0; i < 100000; ++i) s += "{\"a\":";
             return s + "1" + std::string(100000, '}');
         }(),
         false},
        {Nested(json::ReadLimits{}.maxDepth, '[', ']'), true},
        {Nested(json::ReadLimits{}.maxDepth + 1, '[', ']'), false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto doc = json::Parse(c.text, &error);
        EXPECT_EQ(doc.has_value(), c.ok) << c.text.substr(0, 20);
        if (!c.ok) {
            // This holds for the unclosed text too, so the depth must be refused before the
            // missing brackets are noticed.
            EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
        }
    }
}

TEST(JsonReadTest, ManyKeysKeepTheirOrderAndARepeatedKeyKeepsItsLastValue) {
    std::string text = "{";
    const int n = 100000;
    for (int i = 0; i < n; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k5\":-5,\"k99999\":-1}";
    auto doc = json::Parse(text);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->size(), static_cast<std::size_t>(n));
    EXPECT_EQ(doc->begin().key(), "k0");
    EXPECT_EQ((*doc)["k5"], -5);
    EXPECT_EQ((*doc)["k99999"], -1);
    EXPECT_EQ(std::prev(doc->end()).key(), "k99999") << "a repeat keeps the first place";
    // Here b repeats after a, so the dump shows both rules at once: the value becomes 3, the place
    // stays first.
    auto small = json::Parse(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(small);
    EXPECT_EQ(json::Dump(*small), R"({"b":3,"a":2})");
}

TEST(JsonReadTest, SizeLimitAndSyntaxErrorsSayWhat) {
    std::string error;
    json::ReadLimits tiny;
    tiny.maxBytes = 10;
    // The text is 18 bytes long against a limit of 10.
    EXPECT_FALSE(json::Parse(R"({"a":"0123456789"})", &error, tiny));
    EXPECT_NE(error.find("more than the 10"), std::string::npos) << error;
    EXPECT_FALSE(json::Parse(R"({"a":1,})", &error));
    // Column 8 is the closing brace, counted from 1, where a key should follow the comma.
    EXPECT_NE(error.find("parse error at line 1, column 8"), std::string::npos) << error;
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    // The explicit length 7 keeps the zero byte and the tail; without it the string would end
    // after "{}" and parse.
    EXPECT_FALSE(json::Parse(std::string("{}\0tail", 7), &error)) << "nothing may follow the value";
}

TEST(JsonReadTest, NumbersReadAsWhatTheyMeanAndValuesThatDoNotFitAreRefused) {
    auto doc = *json::Parse(R"({"i":12345.0,"big":2147483648,"half":1.5,"huge":1e300,"one":1,"two":2,"f":0.25,"neg":-2147483648.0})");
    int i = 0;
    EXPECT_TRUE(json::Read(doc, "i", i));
    EXPECT_EQ(i, 12345);
    EXPECT_TRUE(json::Read(doc, "neg", i));
    EXPECT_EQ(i, -2147483648);
    // One more than the largest 32-bit int, which is 2147483647.
    EXPECT_FALSE(json::Read(doc, "big", i));
    EXPECT_FALSE(json::Read(doc, "half", i));
    EXPECT_FALSE(json::Read(doc, "huge", i));
    std::int64_t wide = 0;
    EXPECT_TRUE(json::Read(doc, "big", wide));
    EXPECT_EQ(wide, 2147483648);
    float f = 0;
    EXPECT_FALSE(json::Read(doc, "huge", f)) << "1e300 does not fit a float";
    EXPECT_TRUE(json::Read(doc, "f", f));
    EXPECT_EQ(f, 0.25f);
    bool b = false;
    EXPECT_TRUE(json::Read(doc, "one", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(json::Read(doc, "two", b));
}

}  // namespace
