// Reading a file from outside: only a regular file within the limit is read; anything else is
// refused at once, with a message that names the path and says what it is.
#include "engine/platform/OutsideFile.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::OutsideFile;

namespace {

// Gives each test an empty folder of its own on the real file system, since pipes, sockets, links
// and permissions can't be tried on text held in memory.
class OutsideFileTest : public ::testing::Test {
protected:
    // The process id keeps two test runs going at once out of each other's folder. Tests within
    // one process share the path, so each relies on the clearing before and after it.
    fs::path dir = fs::temp_directory_path() / ("starlap-outside-" + std::to_string(getpid()));
    // Clearing first removes what a killed run with the same process id may have left; an old
    // "pipe" or "sock" would make mkfifo or bind fail.
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is handed out.
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
};

TEST_F(OutsideFileTest, EachKindOfPathIsReadOrRefusedSayingWhatItIs) {
    const fs::path fifo = dir / "pipe";
    // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = dir / "sock";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's entry in the folder; no listen or connection is needed
    // for a path of that kind to exist.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    fs::create_symlink("/dev/zero", dir / "zero-link");
    fs::create_symlink(Write("real.json", "{}"), dir / "file-link");
    struct Case {
        const char* what;
        fs::path path;
        std::size_t limit;
        // An empty string still means "read": the empty file expects "", which is not nullptr, and
        // so takes the success branch below.
        const char* text;    // read, or nullptr when refused
        std::string error;  // the refusal
    };
    // The Write calls run while this table is built, so the files exist before the loop starts.
    // The limit is inclusive: 10 bytes pass a limit of 10, 11 do not.
    const Case cases[] = {
        {"a regular file", Write("a.json", "{\"a\":1}"), 100, "{\"a\":1}", ""},
        {"an empty file", Write("empty", ""), 100, "", ""},
        {"a file exactly at the limit", Write("ten", "0123456789"), 10, "0123456789", ""},
        {"a link to a file", dir / "file-link", 100, "{}", ""},
        {"a file over the limit", Write("eleven", "0123456789A"), 10, nullptr,
         "'" + (dir / "eleven").string() + "' is 11 bytes, more than the 10 bytes the game reads"},
        {"a missing file", dir / "none.json", 100, nullptr, "'" + (dir / "none.json").string() + "' does not exist"},
        {"a folder", dir, 100, nullptr, "'" + dir.string() + "' is a folder, not a file"},
        {"a named pipe with no writer", fifo, 100, nullptr, "'" + fifo.string() + "' is a named pipe (FIFO), not a regular file"},
        {"/dev/zero", "/dev/zero", OutsideFile::kLargestBytes, nullptr, "'/dev/zero' is a character device, not a regular file"},
        {"/dev/urandom", "/dev/urandom", OutsideFile::kLargestBytes, nullptr,
         "'/dev/urandom' is a character device, not a regular file"},
        {"a link to /dev/zero", dir / "zero-link", 100, nullptr,
         "'" + (dir / "zero-link").string() + "' is a character device, not a regular file"},
        {"a socket", socketPath, 100, nullptr, "'" + socketPath.string() + "' is a socket, not a regular file"},
        // Files of /proc say they are empty and then hold text: the limit still holds.
        {"a file that holds more than its size says", "/proc/self/maps", 16, nullptr,
         "'/proc/self/maps' holds more than the 16 bytes the game reads (it grew while being read)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto text = OutsideFile::Read(c.path, &error, c.limit);
        if (c.text) {
            ASSERT_TRUE(text) << error;
            EXPECT_EQ(*text, c.text);
            // Check reports acceptance as an empty string and a refusal with the same message as
            // Read.
            EXPECT_EQ(OutsideFile::Check(c.path, c.limit), "");
        } else {
            EXPECT_FALSE(text);
            EXPECT_EQ(error, c.error);
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the path begins with /proc/. There the excess shows only while reading, so
            // Check is not compared.
            if (c.path.string().rfind("/proc/", 0) != 0) {
                EXPECT_EQ(OutsideFile::Check(c.path, c.limit), c.error);
            }
        }
    }
    ::close(sock);
}

TEST_F(OutsideFileTest, AFileThatCannotBeOpenedSaysWhy) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
    const fs::path locked = Write("locked.json", "{}");
    // Removing a file needs rights on its folder, not on the file, so TearDown can still delete
    // this one.
    fs::permissions(locked, fs::perms::none);
    std::string error;
    EXPECT_FALSE(OutsideFile::Read(locked, &error));
    EXPECT_EQ(error, "'" + locked.string() + "' cannot be read (Permission denied)");
}

TEST_F(OutsideFileTest, TheKindOfAPathIsSeenThroughALinkOrOfTheLinkItself) {
    fs::create_symlink("/dev/null", dir / "link");
    EXPECT_EQ(OutsideFile::KindOf(dir / "link"), engine::FileKind::CharacterDevice);
    // Passing false stops at the link itself instead of going on to its target.
    EXPECT_EQ(OutsideFile::KindOf(dir / "link", false), engine::FileKind::SymbolicLink);
    EXPECT_EQ(OutsideFile::KindOf(dir / "nothing"), engine::FileKind::Missing);
    EXPECT_EQ(OutsideFile::KindOf(dir), engine::FileKind::Folder);
}

}  // namespace
