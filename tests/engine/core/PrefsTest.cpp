// The prefs store: typed values, defaults, durability across reopen and a killed writer.
#include "engine/core/PrefsStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the store by writing values and reading them back through the same store, a second one on
// the same file, a later one, or one opened after the writing process was killed. Each test gets
// its own directory, and path() stays the same within a test, so reopening reaches the same file.
// The static Prefs front works on whichever store Prefs::Use installed last.
class PrefsTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("starlap-prefs-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path() const { return (dir / "prefs.db").string(); }
    void SetUp() override {
        // Clears leftovers of an earlier run that had the same process id; a missing directory is
        // no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PrefsTest, TypedValuesReadBackAndOtherKindsReadAsTheDefault) {
    PrefsStore s(path());
    s.SetInt("i", -7);
    s.SetFloat("f", 0.1f);
    s.SetString("t", "关卡 ok");
    EXPECT_EQ(s.GetInt("i"), -7);
    EXPECT_EQ(s.GetFloat("f"), 0.1f);
    EXPECT_EQ(s.GetString("t"), "关卡 ok");
    EXPECT_EQ(s.GetInt("t", 42), 42);
    EXPECT_EQ(s.GetString("i", "def"), "def");
    EXPECT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
    // A write replaces the kind along with the value: the key held an integer until now.
    s.SetString("i", "now text");
    EXPECT_EQ(s.Get("i")->kind, PrefKind::Text);
    s.DeleteKey("i");
    EXPECT_FALSE(s.HasKey("i"));
}

TEST_F(PrefsTest, ValuesSurviveReopenAndAreSeenByASecondConnection) {
    {
        PrefsStore s(path());
        s.SetInt("FirstGame", 1);
        PrefsStore other(path());
        EXPECT_EQ(other.GetInt("FirstGame"), 1);
    }
    PrefsStore again(path());
    EXPECT_EQ(again.GetInt("FirstGame"), 1);
    ASSERT_EQ(again.List().size(), 1u);
}

TEST_F(PrefsTest, AKilledWriterLeavesTheOldOrTheNewValueNeverATornOne) {
    const std::string big(200000, 'x');
    {
        // Closed before the fork, so the child opens its own store instead of inheriting an open
        // one.
        PrefsStore s(path());
        s.SetString("blob", "old");
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore s(path());
        // Loops until killed, so the child never returns into the test framework or removes the
        // directory.
        for (int i = 0;; ++i) s.SetString("blob", std::to_string(i) + big);
    }
    usleep(150000);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the writer is really gone before the file is reopened.
    waitpid(child, &status, 0);
    PrefsStore s(path());
    std::string v = s.GetString("blob");
    if (v != "old") {
        // A complete new value is a number plus 200000 x's, for example 200002 characters for
        // round 12. The length check also keeps the subtraction below from wrapping around.
        ASSERT_GT(v.size(), big.size());
        EXPECT_EQ(v.substr(v.size() - big.size()), big);
    }
}

TEST_F(PrefsTest, StaticFrontNeedsAnOpenStore) {
    Prefs::Use(nullptr);
    EXPECT_THROW(Prefs::GetInt("x"), PrefsError);
    Prefs::Use(std::make_shared<PrefsStore>(":memory:"));
    Prefs::SetInt("x", 3);
    EXPECT_EQ(Prefs::GetInt("x"), 3);
    // The installed store is static state, so it is taken out again before other tests run.
    Prefs::Use(nullptr);
}

TEST_F(PrefsTest, UnopenablePathIsAClearError) {
    EXPECT_THROW(PrefsStore((dir / "no" / "such" / "dir" / "p.db").string()), PrefsError);
}

}  // namespace
