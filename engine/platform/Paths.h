// Where things live: the user's data directory (saves) and the read-only asset root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Paths {
public:
    // $XDG_DATA_HOME/starlap, else ~/.local/share/starlap (an empty or relative XDG value is ignored).
    static std::filesystem::path DefaultDataDir();
    // Creates the directory (and parents); throws with a clear message when that fails.
    static std::filesystem::path EnsureDir(const std::filesystem::path& dir);

    // The asset root: $STARLAP_ASSETS, else <exe dir>/assets, else <exe dir>/../share/starlap,
    // else the source tree's assets/ (development builds). Each candidate must hold manifest.json.
    static std::filesystem::path AssetRoot();
    static void SetAssetRoot(const std::filesystem::path& root);
    // Reads an asset by its path below the root (e.g. "config/ads.json") through OutsideFile
    // (assets may be a modder's); throws when it is missing or cannot be read, saying why.
    static std::string ReadAsset(const std::string& relative);
    // OutsideFile::Read without the reason.
    static std::optional<std::string> TryReadFile(const std::filesystem::path& path);
    static std::filesystem::path ExecutableDir();
};

}  // namespace engine
