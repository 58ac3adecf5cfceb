// The one way the game reads a file that someone else put there: option and command arguments
// (--remote-config, --replay, --drive FILE, `levels check` files), assets a modder may have
// replaced (level files, the level table), and the replays in the data folder.
//
// Only a regular file is read: a folder, a named pipe, a device or a socket is refused with a
// message that says which it is, before it is opened, so /dev/zero cannot fill the memory and a
// named pipe cannot stop the game waiting for a writer. The file is opened without blocking, its
// size is checked against the limit before anything is read, and no more than the limit is ever
// read (a file that grows while it is read, or one that reports no size, is still cut off there).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class FileKind { Missing, Regular, Folder, NamedPipe, CharacterDevice, BlockDevice, Socket, SymbolicLink, Other };

class OutsideFile {
public:
    static constexpr std::size_t kLargestBytes = std::size_t{16} << 20;  // as much as the JSON reader takes

    // The whole file, or nothing with `error` saying why ("'/dev/zero' is a character device, not
    // a regular file"). Every message names the path.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr,
                                           std::size_t limit = kLargestBytes);
    // What Read would refuse before reading (kind, size, permission), without reading it; empty
    // when the file can be read. For checking options before anything starts.
    static std::string Check(const std::filesystem::path& path, std::size_t limit = kLargestBytes);

    // What is at `path` (the link itself when `followLinks` is false).
    static FileKind KindOf(const std::filesystem::path& path, bool followLinks = true);
    // "a folder", "a named pipe (FIFO)", "a character device"...
    static const char* Describe(FileKind kind);
};

}  // namespace engine
