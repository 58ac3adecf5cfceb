/*
 * Finds the folders the game saves to and loads from, and reads assets from the latter. AssetRoot
 * tries its candidates in order and remembers the first that fits in g_assetRoot, which
 * SetAssetRoot can fill or replace; both hold g_mutex. When none fits it throws and stores
 * nothing, so the next call searches again. ReadAsset joins a relative name to that root and
 * leaves the reading to OutsideFile.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"
#include "engine/platform/OutsideFile.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>
#include <stdexcept>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;
std::optional<fs::path> g_assetRoot;

bool HasManifest(const fs::path& p) {
    // With an error code, a folder that cannot be examined counts as having no manifest and the
    // search moves on instead of throwing.
    std::error_code ec;
    return fs::exists(p / "manifest.json", ec);
}
}  // namespace

fs::path Paths::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "starlap";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::runtime_error("cannot find a data directory: neither XDG_DATA_HOME nor HOME is set");
    return fs::path(home) / ".local" / "share" / "starlap";
}

fs::path Paths::EnsureDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that already exists sets no error, so repeated calls pass straight through.
    if (ec || !fs::is_directory(dir)) {
        throw std::runtime_error("cannot create data directory '" + dir.string() + "': " +
                                 (ec ? ec.message() : "not a directory"));
    }
    return dir;
}

fs::path Paths::ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where /proc cannot be read, the working directory stands in for the executable's folder.
    return ec ? fs::current_path() : exe.parent_path();
}

void Paths::SetAssetRoot(const fs::path& root) {
    std::lock_guard lock(g_mutex);
    g_assetRoot = root;
}

fs::path Paths::AssetRoot() {
    std::lock_guard lock(g_mutex);
    // A root given to SetAssetRoot is returned as it stands; only the candidates below are tested
    // for a manifest.
    if (g_assetRoot) return *g_assetRoot;
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("STARLAP_ASSETS"); env && *env) candidates.emplace_back(env);
    fs::path exe = ExecutableDir();
    candidates.push_back(exe / "assets");
    candidates.push_back(exe / ".." / "share" / "starlap");
#ifdef STARLAP_SOURCE_ASSETS
    candidates.emplace_back(STARLAP_SOURCE_ASSETS);
#endif
    for (const auto& c : candidates) {
        if (HasManifest(c)) {
            // Resolves the ".." of the share candidate, so /opt/bin/../share/starlap is kept and
            // logged as /opt/share/starlap when no links are involved.
            g_assetRoot = fs::weakly_canonical(c);
            Log::Info("assets: {}", g_assetRoot->string());
            return *g_assetRoot;
        }
    }
    throw std::runtime_error("cannot find the game's assets (a folder with manifest.json); set STARLAP_ASSETS");
}

std::optional<std::string> Paths::TryReadFile(const fs::path& path) { return OutsideFile::Read(path); }

std::string Paths::ReadAsset(const std::string& relative) {
    fs::path p = AssetRoot() / relative;
    std::string error;
    auto text = OutsideFile::Read(p, &error);
    if (text) return *text;
    // The read has already failed; this second look only chooses the wording of the exception.
    if (OutsideFile::KindOf(p) == FileKind::Missing) {
        throw std::runtime_error("missing asset '" + relative + "' (looked in " + p.string() + ")");
    }
    throw std::runtime_error("asset '" + relative + "' cannot be used: " + error);
}

}  // namespace engine
