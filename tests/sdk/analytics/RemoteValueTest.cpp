// Reading remote values as booleans and 64-bit integers, as the game reads its six keys.
#include "sdk/analytics/RemoteValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace sdk;

namespace {

// Each row pairs a text with the result expected from the boolean read and from the integer read,
// and one parameterized test runs both reads on every row. An empty optional means that the read
// must throw RemoteValueError. Two separate tests cover the static default and the wording of the
// error.
struct Read {
    const char* text;
    std::optional<bool> asBool;  // nothing: the read raises
    std::optional<std::int64_t> asLong;
};

class RemoteValueReads : public ::testing::TestWithParam<Read> {};

TEST_P(RemoteValueReads, AsBooleanAndAsInteger) {
    const Read& r = GetParam();
    RemoteValue v("key", r.text, ValueSource::Remote);
    if (r.asBool) {
        EXPECT_EQ(v.BooleanValue(), *r.asBool);
    } else {
        EXPECT_THROW(v.BooleanValue(), RemoteValueError);
    }
    if (r.asLong) {
        EXPECT_EQ(v.LongValue(), *r.asLong);
    } else {
        EXPECT_THROW(v.LongValue(), RemoteValueError);
    }
}

// Only "1" and "0" read both ways. Surrounding whitespace and letter case do not matter, but an
// integer must fill the whole text, so "2.0" and "12abc" raise. One past the largest 64-bit value,
// 9223372036854775808, raises instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Table, RemoteValueReads, ::testing::Values(
    Read{"1", true, 1}, Read{"0", false, 0},
    Read{"true", true, {}}, Read{"TRUE", true, {}}, Read{"T", true, {}}, Read{"yes", true, {}},
    Read{"Y", true, {}}, Read{"on", true, {}}, Read{" true\n", true, {}},
    Read{"false", false, {}}, Read{"F", false, {}}, Read{"No", false, {}}, Read{"n", false, {}},
    Read{"OFF", false, {}}, Read{"", false, {}},
    Read{"2", {}, 2}, Read{"20", {}, 20}, Read{"-100", {}, -100}, Read{"+7", {}, 7}, Read{" 42 ", {}, 42},
    // Wider than 32 bits: the whole 64-bit value comes back, for the caller to narrow.
    Read{"4294967297", {}, 4294967297LL}, Read{"-8589934593", {}, -8589934593LL},
    Read{"9223372036854775807", {}, INT64_MAX}, Read{"-9223372036854775808", {}, INT64_MIN},
    Read{"9223372036854775808", {}, {}}, Read{"18446744073709551615", {}, {}},
    Read{"2.0", {}, {}}, Read{"1e3", {}, {}}, Read{"0x10", {}, {}}, Read{"12abc", {}, {}},
    Read{"twenty", {}, {}}, Read{"+-3", {}, {}}, Read{"maybe", {}, {}}, Read{"{\"a\":1}", {}, {}}));

// The source decides here: an empty text raises as an integer when it is Remote, as the table
// shows, but gives 0 when it is Static.
TEST(RemoteValue, AKeyWithoutAValueReadsAsTheStaticDefaults) {
    RemoteValue v("missing", "", ValueSource::Static);
    EXPECT_FALSE(v.BooleanValue());
    EXPECT_EQ(v.LongValue(), 0);
}

TEST(RemoteValue, TheErrorNamesTheKeyAndTheValue) {
    RemoteValue v("TIME_ADS_CAPPING", "twenty", ValueSource::Remote);
    try {
        v.LongValue();
        // Reached only if LongValue returns, so a missing exception fails the test instead of
        // passing unnoticed.
        FAIL();
    } catch (const RemoteValueError& e) {
        EXPECT_STREQ(e.what(), "remote value 'twenty' of key 'TIME_ADS_CAPPING' cannot be read as a 64-bit integer");
    }
}

}  // namespace
