// starlap: the game, its headless runner, and the small tools for people who test it.
#include "app/Driver.h"
#include "app/EventsCommand.h"
#include "app/GameStart.h"
#include "app/HeadlessRunner.h"
#include "app/LevelRun.h"
#include "app/CarsCommand.h"
#include "app/LevelsCommand.h"
#include "app/Options.h"
#include "app/OptionsCheck.h"
#include "app/PrefsCommand.h"
#include "app/StopSignals.h"
#include "app/WindowedDriver.h"
#include "app/WindowedRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/OutsideFile.h"
#include "engine/platform/Paths.h"

#include <CLI/CLI.hpp>

#include "engine/platform/Platform.h"

#include <csignal>
#include <unistd.h>
#include <sstream>
#include <set>
#include <iostream>

namespace {

// Everything the command line can fill in. The parser holds references to these fields and its
// callbacks capture the object, so it has to stay in place until parsing is over. The callbacks
// only note which command was chosen; main acts on it afterwards.
struct Cli {
    app::Options options;
    app::PrefsRequest prefs;
    app::LevelsRequest levels;
    bool events = false;
    bool cars = false;
    std::string eventPrefix;
    bool intKind = false, floatKind = false, textKind = false;
    std::string sizeText;
    std::string devBuild;
    // The -1 values are mere fillers: main passes on whether each option was present along with
    // its number.
    int level = -1, car = -1;
};

void AddRunOptions(CLI::App& cli, Cli& c) {
    auto& o = c.options;
    cli.add_flag("--headless", o.headless, "Run without a window, GPU or sound device");
    cli.add_flag("--offscreen", o.offscreen, "Render without a display (SDL offscreen driver)");
    cli.add_option("--run-for", o.runFor, "Run this many game seconds, then quit");
    cli.add_option("--fixed-dt", o.fixedDt, "Headless frame length in seconds (default 1/60)");
    cli.add_option("--fake-time", o.fakeTime, "Local wall-clock time at start: \"YYYY-MM-DD HH:MM:SS\"");
    cli.add_option("--log-level", o.logLevel, "Lowest level printed: debug, info (the default), warning, error, off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    cli.add_option("--log-file", o.logFile, "Write the log to this file instead of standard error");
    cli.add_option("--scene", o.scene, "Start in this scene (e.g. Demo) instead of the boot scene");
    cli.add_option("--screenshot", o.screenshotPath, "Write a PNG of the frame at --at seconds, then exit");
    cli.add_option("--at", o.screenshotAt, "Game time of the screenshot in seconds");
    cli.add_option("--size", c.sizeText, "Window size as WxH (default 1280x720)");
    cli.add_option("--remote-config", o.remoteConfigFile, "Remote configuration values (JSON file)");
    cli.add_option("--ads-profile", o.adsProfile, "Ad network profile from assets/config/ads.json");
    cli.add_option("--ads", o.adsOverrides, "Ad network profile override, key=value (repeatable)");
    // The file may be left out, in which case driveFile stays empty and means standard input. That
    // is why main sets the drive flag from the option's count and not from this text.
    cli.add_option("--drive", o.driveFile, "Read driver commands from standard input, or from FILE")
        ->expected(0, 1);
    // Its range is the level table's, checked with the other options.
    cli.add_option("--level", c.level, "Start straight in this level (0 is the first)");
    cli.add_option("--car", c.car, "With --level: drive this car, 0..4, for this run only")->check(CLI::Range(0, app::OptionLimits::kLastCar));
    cli.add_flag("--bot", o.bot, "With --level: the bot drives; headless, one JSON line per run, exit 0 on a finish");
    cli.add_option("--replay", o.replayFile, "Play a recorded run (its level and car); headless prints the bot's JSON line, exit 1 if it no longer runs as recorded");
    cli.add_option("--record", o.recordFile, "With --level: write this run's replay to FILE");
    cli.add_option("--development-build", c.devBuild, "Treat the binary as a development build: on or off")
        ->check(CLI::IsMember({"on", "off"}));
    cli.add_flag("--show-fps", o.showFps, "Start with the frame-rate overlay shown (F3 toggles it)");
}

// Exactly one action has to follow prefs. The key field is shared by get, set and delete, which
// works because just one of them can be chosen per run.
void AddPrefsCommands(CLI::App& cli, Cli& c) {
    auto* prefs = cli.add_subcommand("prefs", "Read and change the saved prefs store");
    prefs->require_subcommand(1);
    prefs->fallthrough();  // --data-dir may come after the subcommand
    prefs->add_subcommand("list", "Print every key with its kind and value")
        ->fallthrough()
        ->callback([&c] { c.prefs.action = "list"; });
    auto* get = prefs->add_subcommand("get", "Print one value");
    get->add_option("KEY", c.prefs.key)->required();
    get->fallthrough();
    get->callback([&c] { c.prefs.action = "get"; });
    auto* set = prefs->add_subcommand("set", "Set a value (keeps the key's kind unless told)");
    set->add_option("KEY", c.prefs.key)->required();
    set->add_option("VALUE", c.prefs.value)->required();
    set->fallthrough();
    auto* i = set->add_flag("--int", c.intKind, "Store as an integer");
    auto* f = set->add_flag("--float", c.floatKind, "Store as a float");
    auto* t = set->add_flag("--text", c.textKind, "Store as text");
    // Together these two lines rule out all three pairs of kind flags, so the callback below sees
    // at most one of them set.
    i->excludes(f)->excludes(t);
    f->excludes(t);
    set->callback([&c] {
        c.prefs.action = "set";
        // With no flag the kind stays empty, which tells the prefs command to look up the kind the
        // key already has.
        c.prefs.kind = c.intKind ? "int" : c.floatKind ? "float" : c.textKind ? "text" : "";
    });
    prefs->add_subcommand("check", "Check the save file without changing it (integrity, player record)")
        ->fallthrough()
        ->callback([&c] { c.prefs.action = "check"; });
    auto* del = prefs->add_subcommand("delete", "Remove a key");
    del->add_option("KEY", c.prefs.key)->required();
    del->fallthrough();
    del->callback([&c] { c.prefs.action = "delete"; });
}

// The prefix is optional and stays empty when not given, so the command is marked by its own flag
// and not by the prefix.
void AddEventsCommand(CLI::App& cli, Cli& c) {
    auto* ev = cli.add_subcommand("events", "Print the stored analytics events, one JSON object a line");
    ev->add_option("--name", c.eventPrefix, "Only events whose name starts with this");
    ev->fallthrough();
    ev->callback([&c] { c.events = true; });
}

void AddLevelsCommands(CLI::App& cli, Cli& c) {
    auto* levels = cli.add_subcommand("levels", "Check or list the game's levels");
    levels->require_subcommand(1);
    levels->fallthrough();
    auto* check = levels->add_subcommand("check", "Check every level (or the given level files); exit 1 with a list of problems");
    // With no files the list stays empty, and the command gets just the action.
    check->add_option("FILE", c.levels.files, "Level files to check instead of the shipped ones");
    check->fallthrough();
    check->callback([&c] { c.levels.action = "check"; });
    levels->add_subcommand("list", "Print each level's number, name, coins, star limits and reference time")
        ->fallthrough()
        ->callback([&c] { c.levels.action = "list"; });
}

void AddCarsCommand(CLI::App& cli, Cli& c) {
    cli.add_subcommand("cars", "Drive each car on a flat test pad and print its figures")->fallthrough()->callback([&c] { c.cars = true; });
}

// A value given as "" is never what was meant (`--data-dir ""` would fall back to the real save
// folder): every option that takes a value refuses an empty one.
std::string EmptyValue(const CLI::App& app) {
    // Looks through the options of this level first, then goes down into the subcommands that were
    // used on this command line, and returns the first empty value it meets. `prefs get ""` is
    // therefore refused through the call for prefs and then the one for get.
    for (const CLI::Option* opt : app.get_options()) {
        // (An option whose value may be left out, like --drive, reads "" as "none given".)
        if (opt->get_expected_min() == 0 || opt->count() == 0) continue;
        for (const auto& r : opt->results()) {
            if (r.empty()) return opt->get_name() + " wants a value, got an empty one";
        }
    }
    for (const CLI::App* sub : app.get_subcommands()) {
        if (auto e = EmptyValue(*sub); !e.empty()) return e;
    }
    return {};
}

// This text is written by hand and not built from the subcommands, so a new or changed command has
// to be entered here as well as in the functions above.
const char* const kHelpFooter = R"(
Commands:
  starlap [OPTIONS]                       play (a window, or --headless / --offscreen)
  starlap prefs list                      print every saved key with its kind and value
  starlap prefs get KEY                   print one saved value
  starlap prefs set KEY VALUE [--int|--float|--text]
                                          change a saved value (keeps the key's kind unless told)
  starlap prefs delete KEY                remove a saved key
  starlap prefs check                     check the save file without changing it
  starlap events [--name PREFIX]          print the stored analytics events, one JSON object a line
  starlap levels check [FILE...]          check every level (or these files): exit 1 with a list of problems
  starlap levels list                     print each level's number, name, coins, star limits, reference time
  starlap cars                            drive each car on a test pad: top speed, 0 to top, braking, coasting, turn
Every command takes --data-dir DIR. Exit status: 0 success, 1 failure, 2 bad options.
)";

// A driver script given as a file, read whole through the one reader of outside files.
std::istringstream DriverScript(const std::string& file) {
    // A file that cannot be read ends as an exception, which main prints before returning 1. On
    // success the text is moved into the stream, so the script no longer depends on the file while
    // it runs.
    std::string error;
    auto text = engine::OutsideFile::Read(file, &error);
    if (!text) throw std::runtime_error("cannot read the driver script: " + error);
    return std::istringstream(std::move(*text));
}

// Headless under the driver: frames advance only when a command asks for them.
int RunDriven(engine::Runtime& rt, const app::Options& options, const std::function<void()>& start) {
    // Headless mode is set before the game starts, so the first scene already loads with it in
    // force.
    engine::Platform::SetHeadless(true);
    start();
    app::Driver driver(rt, options.fixedDt, [&] { rt.Frame(options.fixedDt); });
    if (options.driveFile.empty()) return driver.Run(std::cin, std::cout);
    // The stream is a local that lives until Run returns, because the driver reads its commands
    // from it as it goes.
    std::istringstream in = DriverScript(options.driveFile);
    return driver.Run(in, std::cout);
}

// Builds the run in a fixed order: log, stop signals, runtime, services, level run, then one of
// the headless or windowed runners. The locals are destroyed in reverse, so the level run goes
// first and the runtime last. The start functions capture the game and runtime by reference and
// rely on both living through the whole run.
int RunGame(const app::Options& options) {
    // Info is the level in force unless ParseLevel writes another one; its result is not looked at
    // because the parser has already limited the names.
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options.logLevel, level);
    engine::Log::SetPrintLevel(level);
    if (!options.logFile.empty()) engine::Log::SetFile(options.logFile);
    // Before any window: the window layer then leaves these signals to us.
    app::InstallStopSignals();
    // The runtime outlives the services: their worker threads hand work to its main loop.
    engine::Runtime rt;
    app::GameStart game(options);
    app::LevelRun levelRun(rt, options);
    if (options.headless) {
        auto start = [&] { game.Start(rt, true); };
        const int code = options.drive ? RunDriven(rt, options, start) : app::RunHeadless(rt, options, start);
        // The runner's code is not final here: the level run turns it into the status that is
        // reported.
        return levelRun.ExitCode(code);
    }
    // The window brings its own sound device.
    auto start = [&] { game.Start(rt, false); };
    // The window's options are copied field by field, so a new one has to be added here too or it
    // stays at its default.
    app::WindowedOptions w;
    w.offscreen = options.offscreen;
    w.width = options.width;
    w.height = options.height;
    w.sizeGiven = options.sizeGiven;
    w.screenshotPath = options.screenshotPath;
    w.screenshotAt = options.screenshotAt;
    w.runFor = options.runFor;
    if (!options.drive) return app::RunWindowed(rt, w, start);
    if (options.driveFile.empty()) return app::RunWindowedDriven(rt, w, start, std::cin, std::cout);
    std::istringstream in = DriverScript(options.driveFile);
    return app::RunWindowedDriven(rt, w, start, in, std::cout);
}

}  // namespace

// Parses the command line, runs a tool command if one was named, and otherwise checks the options
// and starts the game. Tool commands return before CheckOptions, so game options typed next to
// them are parsed but not checked further.
int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a write fail instead of killing the game: the prefs
    // store then says so once and keeps the values in memory.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App cli{"Starlap: a 3D driving game"};
    cli.set_version_flag("--version", "starlap " STARLAP_VERSION);
    cli.footer(kHelpFooter);
    Cli c;
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "Where saved data lives (default ~/.local/share/starlap)");
    AddRunOptions(cli, c);
    AddPrefsCommands(cli, c);
    AddEventsCommand(cli, c);
    AddLevelsCommands(cli, c);
    AddCarsCommand(cli, c);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library prints the help, version or error text here and has a different code for
        // each kind of error; these are folded into 2.
        return cli.exit(e) == 0 ? 0 : 2;  // --help and --version end well; every bad option is 2
    }
    // This comes before the data folder is chosen, so an empty dataDir further down can only mean
    // that the option was not given.
    if (auto e = EmptyValue(cli); !e.empty()) {
        std::cerr << "starlap: " << e << '\n';
        return 2;
    }
    try {
        c.options.dataDir = dataDir.empty() ? engine::Paths::DefaultDataDir() : std::filesystem::path(dataDir);
        if (!c.prefs.action.empty()) {
            // Makes the folder first, so that a first `prefs set` has somewhere to put its
            // database.
            engine::Paths::EnsureDir(c.options.dataDir);
            return app::RunPrefsCommand(c.options.dataDir, c.prefs);
        }
        if (c.events) return app::RunEventsCommand(c.options.dataDir, c.eventPrefix);
        if (c.cars) return app::RunCarsCommand();
        if (!c.levels.action.empty()) {
            // Scratch space for the reference runs: never the player's own data.
            const auto scratch = std::filesystem::temp_directory_path() / ("starlap-levels-" + std::to_string(::getpid()));
            // The status is held back until the scratch folder is gone. Removal reports through an
            // error code instead of throwing, so a failed clean-up does not change the result. The
            // process id in the folder's name keeps two checks running at once apart.
            const int code = app::RunLevelsCommand(c.levels, scratch);
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
            return code;
        }
        c.options.drive = cli.count("--drive") > 0;
        if (!c.devBuild.empty()) c.options.developmentBuild = (c.devBuild == "on");
        // Presence is passed next to each number, so level 0 and car 0 count as given. This has to
        // come before CheckOptions, which looks at the level in the options and not at the raw one
        // in Cli.
        if (!app::ApplyLevelOptions(c.options, cli.count("--level") > 0, c.level, cli.count("--car") > 0, c.car)) return 2;
        std::set<std::string> given;
        // Collects the names as the parser spells them, such as "--run-for", which is the form
        // CheckOptions looks up.
        for (const CLI::Option* opt : cli.get_options()) {
            if (opt->count() > 0) given.insert(opt->get_name());
        }
        // Besides finding problems, this call stores the parsed --size in the options, so the game
        // has to start after it.
        if (auto problem = app::CheckOptions(c.options, given, c.sizeText); !problem.empty()) {
            std::cerr << "starlap: " << problem << '\n';
            return 2;
        }
        return RunGame(c.options);
    } catch (const std::exception& e) {
        // Reached by failures from the tool commands as well as the game, such as an unreadable
        // driver script; they give 1, which keeps them apart from the 2 of a bad option.
        std::cerr << "starlap: " << e.what() << '\n';
        return 1;
    }
}
