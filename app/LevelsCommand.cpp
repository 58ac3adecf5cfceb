/*
 * Inspects level files and prints either a table or a list of problems. The request's files, or
 * the shipped levels when none are named, go through CheckLevel; checking also probes the start of
 * each level and replays shipped reference runs in child processes. Those replays share one
 * scratch directory under the data directory, which is removed at the end. Problems from all three
 * sources are collected per level and decide the exit code.
 */
#include "app/LevelsCommand.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Paths.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/StartProbe.h"

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the environment.
extern char** environ;

namespace app {

namespace fs = std::filesystem;

namespace {

// Frame length the reference runs are replayed at: a run plays the same at any frame length, so
// long frames keep the check quick.
constexpr const char* kReplayFrame = "0.25";

// Plays a shipped reference run in a child process of this same binary (a fresh game, nothing
// shared with this one); an empty answer when it ran as recorded, else what it said.
std::string PlayReference(const fs::path& replay, const fs::path& dataDir) {
    // One output file serves all replays: each child truncates it, so it holds only the latest
    // run's text. The directory must exist already.
    const fs::path out = dataDir / "levels-check.out";
    // The link names the running executable whatever the working directory or PATH. read_symlink
    // throws if it cannot be read.
    const std::string self = (fs::read_symlink("/proc/self/exe")).string();
    const std::string file = replay.string(), data = dataDir.string();
    // The array borrows its pointers from the strings above, which must stay alive and unchanged
    // until the spawn. The closing nullptr marks its end.
    const char* argv[] = {self.c_str(), "--headless", "--replay", file.c_str(), "--fixed-dt", kReplayFrame,
                          "--log-level", "off", "--data-dir", data.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open action: stderr is made a copy of the already redirected stdout, so both
    // streams land in the file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawn returns an error number directly, so 0 means that the child was created.
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return "cannot start a replay run";
    int status = 0;
    // A signal can interrupt the wait before the child has ended, in which case it is simply
    // repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // LevelRun makes the child exit with 0 only when the tape matched. A child killed by a signal
    // fails WIFEXITED and counts as a failure too.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    std::string said = engine::Paths::TryReadFile(out).value_or("");
    while (!said.empty() && said.back() == '\n') said.pop_back();
    return said.empty() ? "the replay run failed" : said;
}

std::vector<fs::path> Files(const LevelsRequest& request) {
    if (request.files.empty()) return starlap::ShippedLevelFiles(engine::Paths::AssetRoot());
    std::vector<fs::path> files;
    for (const auto& f : request.files) files.emplace_back(f);
    return files;
}

// Formats an optional time for the table with one decimal, so 42.25 takes four characters; a
// missing limit shows as "-".
std::string Limit(const std::optional<float>& t) {
    if (!t) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(*t));
    return buf;
}

// Prints one row per file and returns 0 even if a report contains problems; judging the levels is
// left to Check.
int List(const std::vector<fs::path>& files) {
    std::printf("%3s  %-8s %-28s %5s %8s %8s %10s %4s\n", "#", "file", "name", "coins", "3-star", "2-star", "reference", "car");
    for (const fs::path& f : files) {
        const starlap::LevelReport r = starlap::CheckLevel(f, STARLAP_VERSION);
        char ref[32] = "-";
        if (r.referenceTime) std::snprintf(ref, sizeof ref, "%.3f", static_cast<double>(*r.referenceTime));
        std::printf("%3d  %-8s %-28s %5d %8s %8s %10s %4d\n", r.number, f.stem().string().c_str(), r.title.c_str(), r.coins,
                    Limit(r.time3Star).c_str(), Limit(r.time2Star).c_str(), ref, r.referenceCar);
    }
    return 0;
}

int Check(const std::vector<fs::path>& files, const fs::path& dataDir) {
    // Resolved once so that different spellings of the same directory, through links or "..",
    // compare equal below.
    const fs::path shipped = fs::weakly_canonical(engine::Paths::AssetRoot() / "levels");
    const fs::path scratch = dataDir / "levels-check";
    engine::Paths::EnsureDir(scratch);
    int bad = 0;
    for (const fs::path& f : files) {
        starlap::LevelReport r = starlap::CheckLevel(f, STARLAP_VERSION);
        // The probe needs a level that could be read. A probe with an empty problem text passed
        // and adds nothing.
        if (r.level) {
            for (const auto& probe : starlap::ProbeStart(*r.level)) {
                if (!probe.problem.empty()) r.problems.push_back("unsafe start: " + probe.problem);
            }
        }
        // With an error code, a path that cannot be resolved gives an empty result instead of an
        // exception, so the file counts as not shipped.
        std::error_code ec;
        // A reference run drives the shipped level: it is played only for the shipped files.
        if (r.referenceTime && fs::weakly_canonical(f.parent_path(), ec) == shipped) {
            // An empty answer means the replay matched; anything else is the child's own output
            // and is quoted in the problem.
            if (auto said = PlayReference(r.replayFile, scratch); !said.empty()) {
                r.problems.push_back("the reference replay no longer runs as recorded: " + said);
            }
        }
        if (r.problems.empty()) {
            std::cout << f.string() << ": ok (coins under " << r.coinKey << ")\n";
            continue;
        }
        ++bad;
        std::cout << f.string() << ":\n";
        for (const auto& p : r.problems) std::cout << "  " << p << '\n';
    }
    // A failed clean-up is ignored, so leftover scratch files do not change the verdict.
    std::error_code ec;
    fs::remove_all(scratch, ec);
    std::cout << files.size() << " levels checked, " << bad << " with problems\n";
    return bad == 0 ? 0 : 1;
}

}  // namespace

// Logging is silenced first so that the output holds just the report. Any action other than "list"
// runs the check.
int RunLevelsCommand(const LevelsRequest& request, const fs::path& dataDir) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Runtime rt;  // the coin rows are laid out as objects
    const auto files = Files(request);
    // Only the shipped set can be empty here, because named files are passed on without testing
    // that they exist.
    if (files.empty()) {
        std::cerr << "starlap: no levels found\n";
        return 1;
    }
    return request.action == "list" ? List(files) : Check(files, dataDir);
}

}  // namespace app
