// The save-file banner: what the player is told when the save file was damaged, when saving
// starts failing while playing and when the stored record had to be mended; that it waits for
// the loading screen to go, stays ten seconds or until pressed, and says nothing when all is well.
#include "engine/core/PrefsStore.h"
#include "engine/ui/UiInput.h"
#include "game/core/DataManager.h"
#include "game/ui/SaveNotice.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace starlap;
namespace fs = std::filesystem;

namespace {

// Runs the game on a chosen prefs store and reads the banner's text through the SaveNotice
// component on DataManager. A test that needs its own store installs it with Use before the boot,
// and the test of a bad record writes that record before the boot too. BootQuietlyToHome then
// checks that the banner stays silent on the way, and the test body waits for the text to come up
// or go down.
constexpr const char* kBanner = "DataManager/SaveNoticeCanvas/Banner/Rim";

class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path() const { return (dir / "prefs.db").string(); }
    // The harness and the engine must hold the same store, or a Flush through h.prefs would not
    // touch what the game wrote.
    void Use(std::shared_ptr<engine::PrefsStore> store) {
        h.prefs = std::move(store);
        engine::Prefs::Use(h.prefs);
    }
    // Empty also when DataManager or its SaveNotice does not exist yet, so this can be polled from
    // the first frame of the boot.
    std::string Shown() {
        const DataManager* data = DataManager::ins.Get();
        const SaveNotice* notice = data ? data->GetComponent<SaveNotice>() : nullptr;
        return notice ? notice->shown() : std::string();
    }
    // Boots into Home; true when nothing was shown on the way (the loading screen goes by).
    bool BootQuietlyToHome() {
        h.Boot();
        bool quiet = true;
        EXPECT_TRUE(h.RunUntil([&] {
            // Taken before the scene check, so the frame that reaches Home counts as well.
            quiet &= Shown().empty();
            return h.rt.activeSceneName() == "Home";
        }, 20.0, "Home"));
        return quiet;
    }
    // Seconds until the banner goes down by itself, at most `limit`.
    double SecondsShown(double limit) {
        // Unscaled time, so a changed time scale does not alter the measured length.
        const double from = h.rt.time().unscaledTime;
        EXPECT_TRUE(h.RunUntil([&] { return Shown().empty(); }, limit, "the banner to go down"));
        return h.rt.time().unscaledTime - from;
    }

    // The process id and the test name keep tests running side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("starlap-notice-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    gametest::GameHarness h;
};

TEST_F(SaveNoticeTest, NothingIsSaidWhenTheSaveAndTheRecordAreSound) {
    Use(std::make_shared<engine::PrefsStore>(path()));
    EXPECT_TRUE(BootQuietlyToHome());
    // Running into the time limit is the good outcome here, so the result is dropped and the text
    // is checked instead.
    h.RunUntil([&] { return !Shown().empty(); }, 15.0, "");
    EXPECT_EQ(Shown(), "");
}

TEST_F(SaveNoticeTest, ADamagedSaveFileIsToldInHomeWithTheNameOfItsKeptCopyForTenSeconds) {
    std::ofstream(path(), std::ios::binary) << "these are not the bytes of a database, but they are the player's";
    auto store = std::make_shared<engine::PrefsStore>(path());
    ASSERT_FALSE(store->damagedCopy().empty());
    Use(store);
    EXPECT_TRUE(BootQuietlyToHome()) << "the loading screen is not where it is told";
    ASSERT_TRUE(h.RunUntil([&] { return !Shown().empty(); }, 2.0, "the banner"));
    EXPECT_NE(Shown().find("damaged"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find(fs::path(store->damagedCopy()).filename().string()), std::string::npos) << Shown();
    // The limit of 12 leaves room past the ten seconds, so a banner that stays a little long is
    // measured rather than timed out.
    EXPECT_NEAR(SecondsShown(12.0), SaveNotice::kShowSeconds, 0.1);
    h.Run(10.0);
    EXPECT_EQ(Shown(), "") << "told once";
}

TEST_F(SaveNoticeTest, AMendedRecordIsToldWithTheKeyItWasKeptUnderUntilPressed) {
    // Valid JSON with a word where gold needs a number: the store is sound and only the record has
    // to be mended.
    h.prefs->SetString(DataManager::PLAYER_DATA, R"({"gold":"lots","maxLevel":3})");
    EXPECT_TRUE(BootQuietlyToHome());
    ASSERT_TRUE(h.RunUntil([&] { return !Shown().empty(); }, 2.0, "the banner"));
    const std::string kept = DataManager::ins->keptAs();
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(Shown().find(kept), std::string::npos) << Shown();
    auto* banner = engine::GameObject::Find(kBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(engine::UiInput::ClickWidget(*banner).clicked);
    h.Frames(1);
    EXPECT_EQ(Shown(), "") << "a press takes it down";
}

TEST_F(SaveNoticeTest, SavesThatStartFailingWhilePlayingAreToldOnce) {
    engine::PrefsOpenOptions small;
    // A cap the boot's own writes stay under, while the 5 x 20000 = 100000 characters written
    // below do not fit.
    small.maxPageCount = 4;
    Use(std::make_shared<engine::PrefsStore>(path(), small));
    EXPECT_TRUE(BootQuietlyToHome());
    h.Run(2.0);
    ASSERT_EQ(Shown(), "");
    for (int i = 0; i < 5; ++i) h.prefs->SetString("big" + std::to_string(i), std::string(20000, 'x'));
    EXPECT_FALSE(h.prefs->Flush());
    ASSERT_TRUE(h.RunUntil([&] { return !Shown().empty(); }, 2.0, "the banner"));
    EXPECT_NE(Shown().find("cannot be saved right now"), std::string::npos) << Shown();
    SecondsShown(12.0);
    // No flush has succeeded since the first failure, so this one belongs to the same spell.
    h.prefs->SetString("big5", std::string(20000, 'x'));
    EXPECT_FALSE(h.prefs->Flush());
    h.Run(3.0);
    EXPECT_EQ(Shown(), "") << "one failing spell is told once";
}

}  // namespace
