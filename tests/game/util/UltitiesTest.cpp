// The remap, the throw helpers (a scaled throw really passes through its target), the enum
// parser and the shuffle.
#include "game/gameplay/PoolType.h"
#include "game/util/Ultities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using starlap::PoolType;
using starlap::Ultities;

namespace {

// The result is min + (value - floor) / (ceiling - floor) * (max - min). For 15 in 0..10 onto
// 100..200 that is 100 + 1.5 * 100 = 250. The target range may run backwards: 2 in 0..4 onto
// 10..-10 gives 0. When floor equals ceiling the division has no meaning, and the answer is 0, not
// min.
TEST(UltitiesTest, GetValueRemapsWithoutClampingAndGivesZeroForAnEmptyRange) {
    struct Row {
        float value, floor, ceiling, min, max, expected;
    };
    for (Row r : {Row{5, 0, 10, 100, 200, 150}, Row{15, 0, 10, 100, 200, 250}, Row{-5, 0, 10, 100, 200, 50},
                  Row{2, 0, 4, 10, -10, 0}, Row{7, 3, 3, 1, 9, 0}, Row{-1e6f, 3, 3, 1, 9, 0}}) {
        SCOPED_TRACE(r.value);
        EXPECT_FLOAT_EQ(Ultities::GetValue(r.value, r.floor, r.ceiling, r.min, r.max), r.expected);
    }
}

// The three helpers are checked against each other: one gives the flight time, one the factor for
// the force, and the path point at that time with the scaled force must be the target. A change to
// gravity or wind in just one of them breaks this.
TEST(UltitiesTest, AScaledThrowPassesThroughItsTarget) {
    struct Row {
        glm::vec2 from, force, target;
        float wind;
    };
    for (Row r : {Row{{0, 0}, {5, 5}, {10, 0}, 0}, Row{{2, 1}, {4, 8}, {12, -3}, 1.5f}, Row{{0, 0}, {-3, 6}, {-4, 2}, -2.0f},
                  Row{{-1, 4}, {10, 2}, {20, 1}, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << r.target.x << "," << r.target.y << " wind " << r.wind);
        const float t = Ultities::TimeToTarget(r.from, r.force, r.target, r.wind);
        const float ratio = Ultities::CaculateRatioVelocity(r.from, r.force, r.target, r.wind);
        // A time that is zero, negative or not finite would make the point below meaningless, so
        // the test stops here.
        ASSERT_TRUE(std::isfinite(t) && t > 0);
        const glm::vec2 at = Ultities::CalculateLinePoint(r.from, r.force * ratio, r.wind, t);
        EXPECT_NEAR(at.x, r.target.x, 1e-3f);
        EXPECT_NEAR(at.y, r.target.y, 1e-3f);
    }
    EXPECT_EQ(Ultities::CalculateLinePoint({3, 4}, {5, 6}, 2, 0), glm::vec2(3, 4));
    // Without gravity the throw would be at height 10 when x is 10. The target is at height 0, so
    // the fall must be 10: with a gravity of 10, 5 * t * t = 10 gives the square root of 2.
    EXPECT_FLOAT_EQ(Ultities::TimeToTarget({0, 0}, {5, 5}, {10, 0}, 0), std::sqrt(2.0f));
}

TEST(UltitiesTest, ImpossibleThrowsGiveValuesThatAreNotFinite) {
    // A target on the straight line of the throw: no time at all, an infinite speed factor.
    EXPECT_EQ(Ultities::TimeToTarget({0, 0}, {5, 5}, {10, 10}, 0), 0.0f);
    // The factor divides the distance by force times time, here 10 / (5 * 0), which is infinite.
    // Nothing is thrown, so a caller has to test the result with isfinite.
    EXPECT_FALSE(std::isfinite(Ultities::CaculateRatioVelocity({0, 0}, {5, 5}, {10, 10}, 0)));
    // Above that line: gravity cannot bend the path up to it.
    EXPECT_TRUE(std::isnan(Ultities::TimeToTarget({0, 0}, {5, 5}, {1, 10}, 0)));
    // At x = 1 the straight line is at height 1 but the target is at 10, a fall of -9. The root of
    // a negative number is not a number, and that carries over into the factor.
    EXPECT_TRUE(std::isnan(Ultities::CaculateRatioVelocity({0, 0}, {5, 5}, {1, 10}, 0)));
}

TEST(UltitiesTest, ParseEnumTakesAnyLetterCaseAndNamesWhatItRejects) {
    struct Row {
        const char* text;
        PoolType expected;
    };
    for (Row r : {Row{"Minion_1", PoolType::Minion_1}, Row{"MINION_3", PoolType::Minion_3},
                  Row{"minion_4", PoolType::Minion_4}, Row{"nONE", PoolType::None}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(Ultities::ParseEnum<PoolType>(r.text), r.expected);
    }
    // The whole name must match: a bare prefix, an unknown number, a leading space and a member's
    // numeric value are all refused. Nothing is trimmed.
    for (const char* bad : {"", "Minion", "Minion_5", " None", "4"}) {
        SCOPED_TRACE(bad);
        try {
            Ultities::ParseEnum<PoolType>(bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The message quotes the text exactly as it was passed, so an empty name shows as ''
            // and a stray space stays visible.
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a member of PoolType");
        }
    }
}

TEST(UltitiesTest, SortOrderReturnsANewShuffledListOfTheSameItems) {
    EXPECT_TRUE(Ultities::SortOrder(std::vector<int>{}).empty());
    std::vector<int> items(50);
    for (int i = 0; i < 50; ++i) items[static_cast<std::size_t>(i)] = i;
    const auto before = items;
    bool moved = false;
    // A fair shuffle may return the old order by chance, so one unchanged result is no failure.
    // The loop ends at the first list that differs.
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        auto shuffled = Ultities::SortOrder(items);
        EXPECT_EQ(items, before) << "the input stays as it was";
        moved = shuffled != items;
        std::sort(shuffled.begin(), shuffled.end());
        // The items are 0 to 49 in ascending order, so a sorted shuffle equals them only if no
        // item was lost or doubled.
        EXPECT_EQ(shuffled, items);
    }
    EXPECT_TRUE(moved) << "three shuffles of 50 items all in order";
}

}  // namespace
