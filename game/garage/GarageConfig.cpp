/*
 * Turns the garage's JSON document into prices and rewards, falling back field by field. Parse
 * starts from a default-built config and hands each field to a helper that overwrites it only once
 * the value has passed its checks, so one bad field doesn't disturb the others. Problems gather in
 * the reader, and Shipped logs them after parsing its file.
 */
#include "game/garage/GarageConfig.h"

#include "engine/core/Log.h"
#include "game/core/DataReader.h"
#include "game/core/PlayerData.h"
#include "game/garage/DailyCalendar.h"

namespace starlap {

namespace {

// A list of exactly `count` whole numbers, each at least `least` (the first entry may be 0 when
// `firstFree`: car 0 is never sold). A wrong list is reported and leaves `out` as it was.
void ReadCounts(DataReader& r, const char* key, std::size_t count, int least, bool firstFree, std::vector<int>& out) {
    if (!r.Has(key)) {
        r.Fail(key, "missing; expected a list of " + std::to_string(count) + " whole numbers");
        return;
    }
    auto items = r.Items(key, true);
    if (items.empty() && !r.ok()) return;
    if (items.size() != count) {
        r.Fail(key, "expected " + std::to_string(count) + " entries, found " + std::to_string(items.size()));
        return;
    }
    // Entries are read into a scratch list first: if one of five is bad, `out` keeps all its old
    // values instead of a mix, and the loop still goes on to report the other bad ones.
    std::vector<int> read(count, 0);
    bool good = true;
    for (std::size_t i = 0; i < count; ++i) {
        const int floor = firstFree && i == 0 ? 0 : least;
        if (!ReadValue(items[i].value(), read[i]) || read[i] < floor) {
            items[i].Fail("", "expected a whole number of at least " + std::to_string(floor) + ", found " +
                                  items[i].value().dump());
            good = false;
        }
    }
    if (good) out = std::move(read);
}

void ReadPositive(DataReader& r, const char* key, int& out) {
    // Read into a copy, so a value of 0 or below is reported without ever reaching `out`.
    int v = out;
    if (!r.Require(key, v, "a whole number above 0")) return;
    if (v <= 0) {
        r.Fail(key, "expected a whole number above 0, found " + std::to_string(v));
        return;
    }
    out = v;
}

}  // namespace

GarageConfig GarageConfig::Parse(DataReader& r) {
    GarageConfig c;
    ReadCounts(r, "goldToBuyCar", PlayerData::kCarCount, 1, true, c.goldToBuyCar);
    ReadCounts(r, "adsToBuyCar", PlayerData::kCarCount, 1, true, c.adsToBuyCar);
    ReadPositive(r, "colorPrice", c.colorPrice);
    ReadPositive(r, "adsGold", c.adsGold);
    ReadCounts(r, "dailyRewards", DailyCalendar::kDays, 1, false, c.dailyRewards);
    return c;
}

const GarageConfig& GarageConfig::Shipped() {
    // The lambda runs on the first call only, so the file is read and its problems are logged
    // once; later calls return the same object.
    static const GarageConfig shipped = [] {
        DataReader r = DataReader::Open(kFile);
        GarageConfig c = Parse(r);
        for (const auto& p : r.problems()) engine::Log::Error("{}", p);
        return c;
    }();
    return shipped;
}

}  // namespace starlap
