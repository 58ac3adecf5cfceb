/*
 * Reads a whole file into a string, or says in a sentence why it will not. Read and Check share
 * one gate, OpenChecked, which looks at the path, opens it and then looks again at the open
 * descriptor; the caller owns that descriptor and has to close it. Read goes on to collect the
 * bytes under the limit, while Check closes at once. Failures travel as text, so in both an empty
 * message means success.
 */
#include "engine/platform/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// A symbolic link shows up here only when the mode came from lstat, as in KindOf with
// `followLinks` false; stat and fstat describe the target.
FileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::NamedPipe;
    if (S_ISCHR(mode)) return FileKind::CharacterDevice;
    if (S_ISBLK(mode)) return FileKind::BlockDevice;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISLNK(mode)) return FileKind::SymbolicLink;
    return FileKind::Other;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string Limit(std::size_t limit) {
    std::string text = std::to_string(limit) + " bytes";
    // The MiB form is added for exact multiples only, so it never rounds: 16777216 gives "16777216
    // bytes (16 MiB)", while 1500000 stays in bytes alone.
    if (limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0) {
        text += " (" + std::to_string(limit >> 20) + " MiB)";
    }
    return text;
}

std::string NotRegular(const std::filesystem::path& path, FileKind kind) {
    if (kind == FileKind::Folder) return Quoted(path) + " is a folder, not a file";
    return Quoted(path) + " is " + OutsideFile::Describe(kind) + ", not a regular file";
}

std::string TooLarge(const std::filesystem::path& path, long long size, std::size_t limit) {
    return Quoted(path) + " is " + std::to_string(size) + " bytes, more than the " + Limit(limit) + " the game reads";
}

std::string CannotRead(const std::filesystem::path& path, int err) {
    if (err == ENOENT) return Quoted(path) + " does not exist";
    return Quoted(path) + " cannot be read (" + std::strerror(err) + ")";
}

// The file opened for reading, or -1 with `error` set. Nothing but a regular file within the
// limit is ever opened: looking first keeps a device's open (a tape rewinding, a terminal) from
// happening at all, and the look after opening catches a file swapped for something else.
int OpenChecked(const std::filesystem::path& path, std::size_t limit, std::string& error, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) {
        error = CannotRead(path, errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegular(path, KindOfMode(st.st_mode));
        return -1;
    }
    // A file of exactly `limit` bytes passes. So does one that reports size 0 yet has content, as
    // many under /proc do, which is why Read counts the bytes itself.
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        error = TooLarge(path, static_cast<long long>(st.st_size), limit);
        return -1;
    }
    // If the path has turned into a named pipe since the stat, O_NONBLOCK makes the open return
    // instead of waiting for a writer. O_NOCTTY keeps a terminal from becoming the controlling
    // one, and O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = CannotRead(path, errno);
        return -1;
    }
    // fstat describes what was really opened, whatever the path names by now. It also overwrites
    // `st`, so the size Read reserves comes from this file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = NotRegular(path, KindOfMode(st.st_mode));
        ::close(fd);
        return -1;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        error = TooLarge(path, static_cast<long long>(st.st_size), limit);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileKind OutsideFile::KindOf(const std::filesystem::path& path, bool followLinks) {
    struct stat st {};
    const int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    // Any failed look counts as Missing, a parent folder that may not be searched included. A link
    // with no target is Missing when links are followed and SymbolicLink when they are not.
    if (rc != 0) return FileKind::Missing;
    return KindOfMode(st.st_mode);
}

const char* OutsideFile::Describe(FileKind kind) {
    switch (kind) {
        case FileKind::Missing: return "missing";
        case FileKind::Regular: return "a regular file";
        case FileKind::Folder: return "a folder";
        case FileKind::NamedPipe: return "a named pipe (FIFO)";
        case FileKind::CharacterDevice: return "a character device";
        case FileKind::BlockDevice: return "a block device";
        case FileKind::Socket: return "a socket";
        case FileKind::SymbolicLink: return "a symbolic link";
        case FileKind::Other: break;
    }
    return "not a file the game reads";
}

std::string OutsideFile::Check(const std::filesystem::path& path, std::size_t limit) {
    std::string error;
    struct stat st {};
    const int fd = OpenChecked(path, limit, error, st);
    if (fd >= 0) ::close(fd);
    return error;
}

std::optional<std::string> OutsideFile::Read(const std::filesystem::path& path, std::string* error, std::size_t limit) {
    std::string why;
    struct stat st {};
    const int fd = OpenChecked(path, limit, why, st);
    if (fd < 0) {
        if (error) *error = why;
        return std::nullopt;
    }
    std::string text;
    text.reserve(std::min(static_cast<std::size_t>(st.st_size), limit));
    char buf[64 * 1024];
    for (;;) {
        // One byte past the limit is enough to know the file holds more than it may.
        const std::size_t room = limit + 1 - text.size();
        // `text` holds at most `limit` bytes here, so `room` is at least 1 and a result of 0 can
        // only mean the end of the file. With a limit of 10 and 10 bytes held, one more byte is
        // asked for: getting it makes 11 and refuses the file, getting none accepts it.
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, room));
        // A signal arrived before any data did; nothing was consumed, so the same read is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = CannotRead(path, errno);
            break;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > limit) {
            why = Quoted(path) + " holds more than the " + Limit(limit) + " the game reads (it grew while being read)";
            break;
        }
    }
    ::close(fd);
    // A failure part way drops what was read so far: the caller gets the whole file or nothing.
    if (!why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
