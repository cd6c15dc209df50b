#pragma once
// Carries out a parsed script against a running game session: each command when the
// unscaled time since the start reaches its SECONDS. Used headless by the sim and, at real
// time, by the window. A command that cannot be carried out (no such object, component,
// method or field) throws ScriptError with its line.

#include <functional>
#include <ostream>
#include <string>

#include "host/sim/Script.h"

namespace kw {

class GameSession;

class ScriptRunner {
public:
    // `out` receives the print lines. `screenshot` is asked to write a PNG; without one
    // (headless) the command writes one log line.
    ScriptRunner(const Script& script, GameSession& session, std::ostream& out);

    void SetScreenshot(std::function<void(const std::string& path)> screenshot);

    // Runs every command due at `now` (unscaled seconds since the start).
    void RunDue(double now);
    // The earliest stop asked for so far (`until`, `app quit`), or a huge value.
    double StopTime() const { return stopTime_; }
    // True once every command has run.
    bool Finished() const { return next_ >= script_.Commands().size(); }

private:
    void Run(const ScriptCommand& c, double now);
    void Print(const ScriptCommand& c, double now);
    [[noreturn]] void Fail(const ScriptCommand& c, const std::string& what) const;

    const Script& script_;
    GameSession& session_;
    std::ostream& out_;
    std::function<void(const std::string&)> screenshot_;
    size_t next_ = 0;
    double stopTime_ = 1e300;
};

}  // namespace kw
