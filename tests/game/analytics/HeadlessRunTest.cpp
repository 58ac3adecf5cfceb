// The game binary itself, on a fresh data directory: a headless run of eight seconds leaves the
// start-up's "open_app" in the event store it writes.
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/EventStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// STARLAP_BINARY, or the binary of the same build tree (<build>/tests/test_game next to
// <build>/app/starlap).
fs::path GameBinary() {
    if (const char* env = std::getenv("STARLAP_BINARY")) return env;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "starlap";
}

class FreshDataDir {
public:
    FreshDataDir() : dir_(fs::temp_directory_path() / ("starlap-headless-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~FreshDataDir() { fs::remove_all(dir_); }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

TEST(HeadlessRunTest, EightSecondsOnAFreshDataDirStoreOpenApp) {
    const fs::path binary = GameBinary();
    if (!fs::exists(binary)) GTEST_SKIP() << "no game binary at " << binary << " (build the starlap target)";
    FreshDataDir data;
    // As in the test presets: OpenAL would otherwise start the desktop sound server's client
    // threads, although a headless run mixes into nothing.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string command = "'" + binary.string() + "' --headless --data-dir '" + data.path().string() +
                                "' --run-for 8 --log-level off";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto events = sdk::ReadEvents(data.path() / sdk::Analytics::kStoreFileName, "open_app");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "open_app");
    EXPECT_TRUE(events[0].nameOnly);
}

}  // namespace
