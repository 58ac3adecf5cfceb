// The boot: loading bar timing, the fade to "Home", the app-open drop, the first save; the fade
// sequence and the loading caption on their own.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/AOAManager.h"
#include "game/audio/SoundManager.h"
#include "game/boot/LoadingScreen.h"
#include "game/core/DataManager.h"
#include "game/core/uiFade.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace starlap;
using gametest::kFrame;

namespace {

// Runs the boot in a scripted harness and checks when its milestones come, then tries the fade and
// the loading caption on a bare runtime. WatchBoot advances one frame, lets the test's hook act,
// then looks at the game's state and the new log lines, so each time it notes is the end of the
// frame in which the change was first seen. The tests therefore compare times with a tolerance of
// one to three frames.
struct BootTimes {
    std::optional<double> barFull, fadeStart, home, drop, recordSaved;
};

// Runs the boot frame by frame and notes when each milestone is first seen.
BootTimes WatchBoot(gametest::GameHarness& h, double seconds, const std::function<void(double)>& eachFrame = {}) {
    BootTimes t;
    // Only lines logged from here on count; a boot message left by an earlier test in the same
    // process would otherwise set a milestone on the first frame.
    const auto logStart = engine::Log::LastNumber();
    while (h.rt.time().unscaledTime < seconds) {
        h.rt.Frame(kFrame);
        const double now = h.rt.time().unscaledTime;
        if (eachFrame) eachFrame(now);
        if (!t.barFull && LoadingScreen::ins && LoadingScreen::ins->isLoadingDone) t.barFull = now;
        if (!t.home && h.rt.activeSceneName() == "Home") t.home = now;
        if (!t.recordSaved && h.prefs->HasKey(DataManager::PLAYER_DATA)) t.recordSaved = now;
        // The same lines are read again each frame; the empty-optional checks keep the first time
        // found.
        for (const auto& line : engine::Log::Since(logStart)) {
            if (!t.drop && line.text == "boot: dropping any pending app-open ad") t.drop = now;
            if (!t.fadeStart && line.text == "boot: loading bar full; fading to Home") t.fadeStart = now;
        }
    }
    return t;
}

// The added microsecond absorbs rounding in the summed frame times.
constexpr double kOneFrame = 1.0 / 60.0 + 1e-6;

TEST(BootTest, FiveSegmentsWithoutAnAdFillIn5sThenHomeLoadsBehindTheFade) {
    gametest::GameHarness h(gametest::HarnessOptions::Scripted());
    h.Boot();
    BootTimes t = WatchBoot(h, 8.0);
    // Stops here if a milestone was missed, since the lines below dereference the optionals.
    ASSERT_TRUE(t.barFull && t.fadeStart && t.home && t.drop && t.recordSaved);
    EXPECT_NEAR(*t.barFull, 5.0, 2 * kOneFrame);
    EXPECT_LE(*t.fadeStart - *t.barFull, kOneFrame) << "the fade starts within one frame of a full bar";
    // The same 0.5625 s after which FadeTest sees the callback of a fade of kSceneFadeSeconds.
    EXPECT_NEAR(*t.home - *t.fadeStart, 0.5625, 2 * kOneFrame);
    EXPECT_NEAR(*t.drop - *t.fadeStart, 1.0, 2 * kOneFrame);
    EXPECT_LE(*t.recordSaved, *t.fadeStart) << "a first run's record is stored as the fade starts";
    EXPECT_FALSE(LoadingScreen::ins->gameObject().activeSelf()) << "the loading screen is hidden, not destroyed";
    auto saved = PlayerData::FromJsonText(h.prefs->GetString(DataManager::PLAYER_DATA));
    ASSERT_TRUE(saved);
    // A new record, as Home left it (the worn colour of the first car is owned once shown).
    PlayerData fresh;
    // A new record wears colour 6 on each car, so this sets flag 6 of the first car.
    fresh.carColorStatus[0].colors[static_cast<std::size_t>(fresh.colorCar[0])] = 1;
    EXPECT_EQ(saved->ToJsonText(), fresh.ToJsonText());
}

// The sound slots are filled once the loading screen's first picture is out (the second frame),
// each with its clip from the sounds file; the volumes are there from the start.
TEST(BootTest, TheSoundSlotsGetTheirClipsFromTheSecondFrame) {
    gametest::GameHarness h(gametest::HarnessOptions::Scripted());
    h.Boot();
    ASSERT_TRUE(SoundManager::ins);
    const SoundManager& sm = *SoundManager::ins;
    const SoundInfor* slots[] = {&sm.bgMusic, &sm.bgMenu, &sm.UIClick, &sm.win, &sm.carExplosion, &sm.impact};
    for (const SoundInfor* s : slots) EXPECT_EQ(s->Clip, nullptr);
    h.Frames(1);
    for (const SoundInfor* s : slots) EXPECT_EQ(s->Clip, nullptr) << "nothing is read beside the first frame";
    h.Frames(1);
    for (const SoundInfor* s : slots) {
        ASSERT_NE(s->Clip, nullptr);
        EXPECT_GT(s->Clip->frames(), 0u);
    }
    // The loop would also pass if one clip had been put in all six slots.
    EXPECT_NE(sm.bgMusic.Clip, sm.UIClick.Clip);
}

TEST(BootTest, AnAppOpenAdLoadedDuringSegmentTwoSpeedsUpTheRemainingSegments) {
    gametest::GameHarness h(gametest::HarnessOptions::Scripted());
    h.Boot();
    bool raisedInit = false, raisedLoad = false;
    BootTimes t = WatchBoot(h, 6.0, [&](double now) {
        // The comma expression yields true whatever the call returns, so the notice is raised
        // once, after the first frame.
        if (!raisedInit) raisedInit = (h.direct->Script().RaiseInitComplete(), true);
        // 1.5 s lies inside the second one-second segment. A Raise that returns false is tried
        // again on the next frame.
        if (!raisedLoad && now >= 1.5) {
            raisedLoad = h.direct->Script().Raise(sdk::AdFormat::AppOpen, sdk::DirectNotice::Loaded, "");
        }
    });
    ASSERT_TRUE(raisedLoad);
    ASSERT_TRUE(t.barFull);
    // By the end of the run the ad may have been shown already and no longer be available, so
    // either sign will do.
    EXPECT_TRUE(AOAManager::IsAdAvailable() || engine::Log::Contains("Show AOA Done"));
    // Segments one and two take 1 s each and the last three 0.5 s each: 3.5 s in place of 5 s.
    EXPECT_NEAR(*t.barFull, 1.0 + 1.0 + 3 * 0.5, 3 * kOneFrame) << "the wait already begun keeps its second";
}

class FadeTest : public ::testing::Test {
protected:
    engine::Runtime rt;
    uiFade* fade = nullptr;
    engine::CanvasGroup* group = nullptr;
    void SetUp() override {
        // Created inactive, so canvasGroup is set before activation.
        auto* go = engine::GameObject::Create("uiFade", nullptr, false);
        group = &go->AddComponent<engine::CanvasGroup>();
        fade = &go->AddComponent<uiFade>();
        fade->canvasGroup = group;
        go->SetActive(true);
    }
};

TEST_F(FadeTest, CallbackAt0_5625AndClearAgainAt1_3125) {
    std::optional<double> calledAt, clearAt;
    fade->FadeInOut([&] { calledAt = engine::Time::timeAsDouble(); }, uiFade::kSceneFadeSeconds);
    double peak = 0.0;
    while (rt.time().time < 2.0) {
        rt.Frame(kFrame);
        peak = std::max(peak, static_cast<double>(group->alpha()));
        // Alpha is also 0 before the fade begins; waiting for the callback makes this the clearing
        // at the end.
        if (calledAt && !clearAt && group->alpha() == 0.0f) clearAt = rt.time().time;
    }
    ASSERT_TRUE(calledAt && clearAt);
    EXPECT_NEAR(*calledAt, 0.5625, kOneFrame);
    EXPECT_NEAR(*clearAt, 1.3125, kOneFrame);
    EXPECT_FLOAT_EQ(static_cast<float>(peak), 1.0f);
}

TEST_F(FadeTest, AFadeStartedWhilePausedWaitsForTheTimeScale) {
    bool called = false;
    engine::Time::SetTimeScale(0.0f);
    fade->FadeInOut([&] { called = true; }, uiFade::kSceneFadeSeconds);
    // Far longer than the 0.5625 s the callback needs, so only the stopped time scale can hold it
    // back.
    rt.RunFor(3.0, kFrame);
    EXPECT_FALSE(called);
    engine::Time::SetTimeScale(1.0f);
    rt.RunFor(0.6, kFrame);
    EXPECT_TRUE(called);
}

TEST(LoadTextTest, CaptionCyclesEvery0_35sAndRestartsWhenShownAgain) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Caption", nullptr, false);
    auto& label = go->AddComponent<engine::Text>();
    go->AddComponent<LoadText>().txtLoading = &label;
    go->SetActive(true);
    std::vector<std::string> seen{label.text()};
    // Changes fall at 0.35, 0.70, 1.05 and 1.40 s and the next would come at 1.75 s, so 1.45 s
    // sees exactly four.
    while (rt.time().time < 1.45) {
        rt.Frame(kFrame);
        if (label.text() != seen.back()) seen.push_back(label.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading.", "Loading.."}));
    // The caption stands at two dots here, so one dot straight after activation, with no frame
    // run, shows that it restarted.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(label.text(), "Loading.");
}

}  // namespace
