// Data files come through the one JSON reader: what it cannot take is a named problem, never a
// throw out of the reader (a fuzzer found a number too large for a double ending the process).
#include "game/core/DataReader.h"

#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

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

// A file read again is parsed only when its text changed: an edited file must never be read
// as it was, and readers of one text must not see each other's reading or problems.
TEST(DataReaderTest, AFileOpenedAgainReadsAsItNowStands) {
    namespace fs = std::filesystem;
    const fs::path previous = engine::Paths::AssetRoot();
    const fs::path root = fs::path(::testing::TempDir()) / ("starlap_reader_" + std::to_string(getpid()));
    fs::create_directories(root / "config");
    engine::Paths::SetAssetRoot(root);
    auto write = [&](const std::string& text) { std::ofstream(root / "config" / "x.json", std::ios::trunc) << text; };
    auto speed = [](DataReader& r) {
        float v = 0.0f;
        r.Require("speed", v, "m/s");
        return v;
    };

    write(R"({"speed": 4, "spare": 1})");
    DataReader first = DataReader::Open("config/x.json");
    EXPECT_EQ(speed(first), 4.0f);
    first.Fail("speed", "too slow");
    DataReader again = DataReader::Open("config/x.json");
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.UnknownFields().size(), 2u);  // nothing read through this one yet
    EXPECT_EQ(speed(again), 4.0f);
    EXPECT_EQ(again.UnknownFields(), std::vector<std::string>{"config/x.json: spare: unknown field"});

    write(R"({"speed": 5})");
    DataReader edited = DataReader::Open("config/x.json");
    EXPECT_EQ(speed(edited), 5.0f);
    write(R"({"speed": )");
    EXPECT_FALSE(DataReader::Open("config/x.json").ok());
    write(R"({"speed": 4, "spare": 1})");
    DataReader back = DataReader::Open("config/x.json");
    EXPECT_EQ(speed(back), 4.0f);
    EXPECT_EQ(speed(first), 4.0f);  // an earlier reader keeps what it read

    engine::Paths::SetAssetRoot(previous);
    fs::remove_all(root);
}

}  // namespace
