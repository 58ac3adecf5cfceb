// Data files come through the one JSON reader: what it cannot take is a named problem, never a
// throw out of the reader (a fuzzer found a number too large for a double ending the process).
#include "game/core/DataReader.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

TEST(DataReaderTest, UnreadableTextIsANamedProblemNotAThrow) {
    const std::vector<std::string> texts = {
        R"({"title": 7777700000000000000000000e000000000400000000000000000})",  // beyond a double
        std::string(5000, '[') + std::string(5000, ']'),
        std::string("{\"title\":\"a\"}\0tail", 18),
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.substr(0, 30));
        DataReader r = DataReader::FromText("levels/x.json", t);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.problems().front().rfind("levels/x.json: not valid JSON: ", 0), 0u) << r.problems().front();
    }
}

TEST(DataReaderTest, AFloatBeyondAFloatsRangeIsAProblem) {
    DataReader r = DataReader::FromText("levels/x.json", R"({"length": 1e300})");
    float length = 0.0f;
    EXPECT_FALSE(r.Require("length", length, "metres"));
    EXPECT_FALSE(r.ok());
}

}  // namespace
