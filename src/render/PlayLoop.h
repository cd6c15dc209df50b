#pragma once
// `keepwatch play`: the game in its window at real time. A GameSession runs on the real
// frame delta (long frames clamped), SDL input reaches the game through WindowInput, the 3D
// picture, the widgets and the sound are drawn and played after every frame. With a script
// the commands run at real time; `screenshot PATH` saves a PNG of the frame drawn next.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace kw {

struct PlayOptions {
    std::optional<std::filesystem::path> script;
    std::string scene;  // name or build index; empty: "loading" if the build has it, else 0
    std::optional<uint64_t> seed;  // none: a new seed every launch
    std::optional<double> until;   // stop at this unscaled time
    bool dev = false;              // the developer keys N and T and the developer buttons
    bool stats = false;            // print the frame_ms line at the end
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    int width = 540, height = 960;
};

// Longest frame the game is given in one step: a stall does not turn into a jump.
inline constexpr double kMaxFrameSeconds = 0.1;

// Runs the window; returns the exit status (0 done, 1 no display or unusable data dir or
// store, 2 bad script or content). Print lines and the stats line go to `out`.
int RunPlay(const PlayOptions& options, std::ostream& out);

}  // namespace kw
