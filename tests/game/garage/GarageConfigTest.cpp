// The garage's data file: the shipped one reads clean, a broken one says where and keeps prices.
#include "game/core/DataReader.h"
#include "game/garage/GarageConfig.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

// Runs GarageConfig::Parse on the shipped file and on short JSON texts with something wrong in
// them. Parse returns a complete config even when fields are bad, while the reader collects the
// problems, so the tests look at both, and read the problems only after parsing.
TEST(GarageConfigTest, TheShippedFileReadsWithoutProblems) {
    DataReader r = DataReader::Open(GarageConfig::kFile);
    GarageConfig c = GarageConfig::Parse(r);
    EXPECT_TRUE(r.ok()) << (r.problems().empty() ? "" : r.problems().front());
    EXPECT_EQ(c.goldToBuyCar.size(), 5u);
    EXPECT_EQ(c.dailyRewards.size(), 5u);
}

TEST(GarageConfigTest, ABrokenFieldIsNamedAndKeepsItsDefault) {
    const GarageConfig defaults;
    struct Row {
        const char* text;
        const char* problem;
    };
    const char* good = R"("adsToBuyCar": [0, 1, 2, 3, 4], "colorPrice": 250, "adsGold": 150, "dailyRewards": [1, 2, 3, 4, 5])";
    // Each row's text leaves its object open; this adds the four valid fields and the closing
    // brace, so goldToBuyCar is the one thing wrong.
    const std::string tail = std::string(", ") + good + "}";
    const Row rows[] = {
        {R"({"goldToBuyCar": [0, 1, 2, 3])", "g.json: goldToBuyCar: expected 5 entries, found 4"},
        {R"({"goldToBuyCar": [0, 1, -2, 3, 4])", "g.json: goldToBuyCar[2]: expected a whole number of at least 1, found -2"},
        {R"({"goldToBuyCar": "cheap")", "g.json: goldToBuyCar: expected a list, found \"cheap\""},
        {R"({"goldToBuyCar": [0, 1, "two", 3, 4])", "g.json: goldToBuyCar[2]: expected a whole number of at least 1, found \"two\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        DataReader reader = DataReader::FromText("g.json", std::string(r.text) + tail);
        GarageConfig c = GarageConfig::Parse(reader);
        ASSERT_EQ(reader.problems().size(), 1u);
        EXPECT_EQ(reader.problems()[0], r.problem);
        // One bad entry drops the whole list: [0, 1, -2, 3, 4] keeps none of its good prices.
        EXPECT_EQ(c.goldToBuyCar, defaults.goldToBuyCar);
        EXPECT_EQ(c.adsToBuyCar, (std::vector<int>{0, 1, 2, 3, 4})) << "the good fields are read";
    }
    DataReader missing = DataReader::FromText("g.json", R"({"goldToBuyCar": [0, 1, 2, 3, 4], "colorPrice": 0})");
    GarageConfig c = GarageConfig::Parse(missing);
    EXPECT_EQ(c.colorPrice, defaults.colorPrice);
    // Three fields are absent and a colorPrice of 0 is refused, which makes 3 + 1 problems.
    EXPECT_EQ(missing.problems().size(), 4u) << "adsToBuyCar, colorPrice, adsGold, dailyRewards";
}

}  // namespace
