// keepwatch: the game's program. Subcommands: play (the window), sim (headless, scripted),
// store (the saved game).

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "app/StoreCommand.h"
#include "host/platform/Application.h"
#include "host/platform/Browser.h"
#include "host/platform/DataDir.h"
#include "host/platform/Log.h"
#include "host/platform/TextFormat.h"
#include "host/sim/GameSession.h"
#include "host/sim/Sim.h"
#include "render/PlayLoop.h"

namespace {

struct CommonOptions {
    std::string dataDir;
    std::string contentDir = KW_SOURCE_CONTENT_DIR;
    std::string seedText;  // as given; checked by SeedValidator
    uint64_t seed = 0;
    bool dev = false;
    std::string logLevel = "info";
};

// Resolves and prepares the data dir and opens the log file in it; exit status 1 if the
// dir cannot be used.
int PrepareDataDir(const CommonOptions& common, std::filesystem::path& dir) {
    try {
        dir = kw::DataDir::Resolve(common.dataDir);
        kw::DataDir::Prepare(dir);
    } catch (const kw::DataDirError& e) {
        kw::log::Error(e.what());
        return 1;
    }
    kw::log::OpenFile(dir / "keepwatch.log");
    return 0;
}

// A finite number of seconds, 0 or more. (CLI11's NonNegativeNumber lets nan through, which
// then reads as "no --until", and names DBL_MAX in full in its message.)
CLI::Validator SecondsValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            float seconds = 0;
            if (!kw::ParseFloat(text, seconds) || !std::isfinite(seconds) || seconds < 0) {
                return "expected a number of seconds, 0 or more, got " + text;
            }
            return {};
        },
        "SECONDS");
}

// Decimal digits only, 0 to 2^64-1. (CLI11 alone turns "-1", "18446744073709551616" and
// "1e23" into seed 0, so a typed seed could silently be another one.)
bool ParseSeed(const std::string& text, uint64_t& seed) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    seed = value;
    return true;
}

CLI::Validator SeedValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t seed = 0;
            if (!ParseSeed(text, seed)) {
                return "expected a whole number from 0 to 18446744073709551615, got " +
                       kw::log::OneLine(text);
            }
            return {};
        },
        "N");
}

// An empty --data-dir would otherwise mean the default one: the player's real save.
CLI::Validator NonEmptyDirValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) return "an empty DIR; leave the option out to use the default";
            return {};
        },
        "DIR");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Keepwatch: hold the base against waves of enemies.", "keepwatch"};
    app.fallthrough();
    app.require_subcommand(0, 1);
    CommonOptions common;
    app.add_option("--data-dir", common.dataDir,
                   "Where the saved game and the log live (default $XDG_DATA_HOME/keepwatch, "
                   "else ~/.local/share/keepwatch)")
        ->check(NonEmptyDirValidator());
    app.add_option("--content", common.contentDir, "The content folder (scenes, templates)")
        ->check(CLI::ExistingDirectory);
    CLI::Option* seedOption =
        app.add_option("--seed", common.seedText,
                       "Seed of the game's random numbers, 0 to 18446744073709551615")
            ->check(SeedValidator());
    app.add_flag("--dev", common.dev,
                 "Developer buttons (the window and the sim) and keys N and T (the window)");
    app.add_option("--log-level", common.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));

    CLI::App* play = app.add_subcommand("play", "Open the game window (the default)");
    std::string playScript;
    kw::PlayOptions playOptions;
    double playUntil = -1;
    play->add_option("--script", playScript,
                     "Drive the window with a sim script, at real time (screenshot PATH "
                     "saves a PNG)")
        ->check(CLI::ExistingFile);
    play->add_option("--scene", playOptions.scene,
                     "Scene to start in: build index or name (default: loading, else 0)");
    play->add_option("--until", playUntil, "Close the window at this many seconds")
        ->check(SecondsValidator());
    play->add_flag("--stats", playOptions.stats, "Print frame time statistics at the end");

    CLI::App* sim = app.add_subcommand("sim", "Run the game headless, driven by a script");
    kw::SimOptions simOptions;
    std::string script, trace;
    double until = -1;
    sim->add_option("--script", script, "The script to run (see docs/script-format.md)")
        ->check(CLI::ExistingFile);
    sim->add_option("--scene", simOptions.scene, "Scene to start in: build index or name");
    sim->add_option("--until", until, "Stop at this many seconds of unscaled time")
        ->check(SecondsValidator());
    sim->add_option("--trace", trace, "Write the run's events as JSON lines to this file");
    sim->add_flag("--stats", simOptions.stats, "Print frame statistics at the end");
    sim->add_option("--clock", simOptions.clock,
                    std::string("Start of the local clock, MM/dd/yyyy HH:mm:ss (default ") +
                        kw::kDefaultSimClock + ")");

    CLI::App* store = app.add_subcommand("store", "Read and edit the saved game");
    kw::StoreCommand storeCommand;
    storeCommand.Define(*store);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }
    ParseSeed(common.seedText, common.seed);
    kw::log::Level level;
    kw::log::ParseLevel(common.logLevel, level);
    kw::log::SetLevel(level);

    // A usage error is reported before the data dir is touched (and whatever state it is in).
    if (sim->parsed() && script.empty() && until < 0) {
        std::cerr << "sim: give --script, --until or both (keepwatch sim --help)\n";
        return 2;
    }

    std::filesystem::path dataDir;
    if (int status = PrepareDataDir(common, dataDir)) return status;

    if (store->parsed()) return storeCommand.Run(kw::GameSession::StorePath(dataDir));

    // A closed terminal session or Ctrl-C ends the game the way its own quit does: between
    // frames, with the leave time saved.
    kw::Application::CatchTerminationSignals();

    simOptions.seed = common.seed;
    simOptions.dataDir = dataDir;
    simOptions.contentDir = common.contentDir;
    simOptions.dev = common.dev;
    if (sim->parsed()) {
        if (!script.empty()) simOptions.script = script;
        if (until >= 0) simOptions.until = until;
        if (!trace.empty()) simOptions.trace = trace;
        return kw::RunSim(simOptions, std::cout);
    }

    // play, also with no command at all: the game window.
    if (!playScript.empty()) playOptions.script = playScript;
    // A player's window opens web pages in the desktop's browser; a scripted run only logs
    // them.
    if (playScript.empty()) {
        kw::Browser::SetOpener([](const std::string& url) { kw::Browser::OpenWithDesktop(url); });
    }
    if (playUntil >= 0) playOptions.until = playUntil;
    if (seedOption->count()) playOptions.seed = common.seed;
    playOptions.dev = common.dev;
    playOptions.dataDir = dataDir;
    playOptions.contentDir = common.contentDir;
    return kw::RunPlay(playOptions, std::cout);
}
