// The ad settings start routine: the install bookkeeping across starts on a fake local clock,
// the no-ads key, and the bounded wait for the remote configuration.
#include "AdsRig.h"

#include "engine/core/PrefsStore.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

using adstest::AdsRig;

namespace {

// Seven hours east of UTC, so a local calendar day differs from a UTC one.
class LocalZone {
public:
    explicit LocalZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~LocalZone() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        engine::WallClock::UseSystem();
    }

private:
    std::optional<std::string> saved_;
};

struct Start {
    int daysPlayed = 0, dayLastOpen = 0, storedDayLastOpen = 0, timeInstall = 0, timeLastOpen = 0;
    int today = 0, now = 0;
};

// One start of the game at `local` time over a store kept between starts.
Start StartAt(const std::shared_ptr<engine::PrefsStore>& store, const char* local) {
    AdsRig rig;
    engine::Prefs::Use(store);
    auto utc = engine::WallClock::ParseLocal(local);
    EXPECT_TRUE(utc) << local;
    engine::WallClock::Fake(*utc);
    rig.Build();
    Start s;
    s.daysPlayed = rig.sdk().daysPlayed;
    s.dayLastOpen = rig.sdk().dayLastOpen;
    s.timeInstall = rig.sdk().timeInstall;
    s.timeLastOpen = rig.sdk().timeLastOpen;
    s.storedDayLastOpen = static_cast<int>(store->GetInt("dayLastOpen"));
    s.now = static_cast<int>(*utc + engine::WallClock::LocalOffsetAt(*utc));
    s.today = s.now / 86400;
    EXPECT_EQ(store->GetInt("daysPlayed"), s.daysPlayed);
    EXPECT_EQ(store->GetInt("timeLastOpen"), s.now) << "the seconds of this start are stored";
    return s;
}

TEST(InstallBookkeepingTest, DaysPlayedCountsStartsOnALaterLocalDayThanTheStartBefore) {
    LocalZone zone("UTC-7");
    auto store = std::make_shared<engine::PrefsStore>(":memory:");

    Start first = StartAt(store, "2024-03-10 23:30:00");
    EXPECT_EQ(first.daysPlayed, 0);
    EXPECT_EQ(first.timeInstall, first.now);
    EXPECT_EQ(first.dayLastOpen, first.today);
    EXPECT_EQ(store->GetInt("timeInstall"), first.now);

    // Forty minutes later, but past local midnight (still the same UTC day).
    Start nextDay = StartAt(store, "2024-03-11 00:10:00");
    EXPECT_EQ(nextDay.today, first.today + 1);
    EXPECT_EQ(nextDay.daysPlayed, 1);
    EXPECT_EQ(nextDay.dayLastOpen, first.today) << "the field keeps the previous start's day";
    EXPECT_EQ(nextDay.timeLastOpen, first.now);
    EXPECT_EQ(nextDay.timeInstall, first.now) << "the install time never moves";
    EXPECT_EQ(nextDay.storedDayLastOpen, nextDay.today);

    Start sameDay = StartAt(store, "2024-03-11 23:50:00");
    EXPECT_EQ(sameDay.daysPlayed, 1);

    Start setBack = StartAt(store, "2024-03-10 12:00:00");
    EXPECT_EQ(setBack.daysPlayed, 1) << "a clock set back a day counts nothing";
    EXPECT_EQ(setBack.storedDayLastOpen, first.today) << "and the earlier day is stored";

    Start later = StartAt(store, "2024-03-13 08:00:00");
    EXPECT_EQ(later.daysPlayed, 2) << "a gap of three days still counts one";
}

TEST(InstallBookkeepingTest, TheNoAdsKeyReadsTrueOnlyForOneAndIsWrittenBackAsOneOrZero) {
    struct Case {
        std::optional<int> stored;
        bool noAds;
        int written;
    };
    for (const Case c : {Case{std::nullopt, false, 0}, Case{0, false, 0}, Case{1, true, 1}, Case{2, false, 0}, Case{-1, false, 0}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        auto store = std::make_shared<engine::PrefsStore>(":memory:");
        if (c.stored) store->SetInt("NoAds", *c.stored);
        AdsRig rig;
        engine::Prefs::Use(store);
        rig.Build();
        EXPECT_EQ(rig.sdk().isNoAds, c.noAds);
        EXPECT_EQ(store->GetInt("NoAds", 99), c.written);
    }
}

// The timer fires two seconds after the back ends start; the wait sees it on the next frame.
TEST(AdsStartRoutineTest, WithoutARemoteAnswerItEndsOneFrameAfterItsTwoSecondTimer) {
    AdsRig rig;
    rig.Build();
    EXPECT_GE(rig.Logged("ads: back ends started"), 1);
    EXPECT_FALSE(rig.h.prefs->HasKey("FirstGame"));
    rig.StepFor(1.75);
    EXPECT_FALSE(rig.sdk()._isAdsSetupDone);
    EXPECT_EQ(rig.Count("open_app"), 0);
    rig.StepFor(0.5);
    EXPECT_TRUE(rig.sdk()._isAdsSetupDone);
    EXPECT_EQ(rig.h.prefs->GetInt("FirstGame"), 1);
    EXPECT_EQ(rig.Count("open_app"), 1);
    rig.StepFor(5.0);
    EXPECT_EQ(rig.Count("open_app"), 1) << "the routine runs once";
}

}  // namespace
