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
    // Carries out one command; the longer ones each have their own function below.
    void Run(const ScriptCommand& c, double now);
    // call: a component method, its argument checked against the method's kind.
    void Call(const ScriptCommand& c);
    // set: a component field or a static, parsed from the value text.
    void Set(const ScriptCommand& c);
    // tap-object: a tap where the object shows on the canvas.
    void TapObject(const ScriptCommand& c);
    // app: pause, resume, focus, blur or quit (which also stops the run now).
    void App(const ScriptCommand& c, double now);
    // print: one "t=SECONDS WORDS = VALUE" line to the output.
    void Print(const ScriptCommand& c, double now);
    // ads: the local ad network's conditions, or the advert on screen.
    void Ads(const ScriptCommand& c);
    // screenshot: handed to the window, or one log line without one.
    void Screenshot(const ScriptCommand& c);
    // Throws ScriptError naming the command's line.
    [[noreturn]] void Fail(const ScriptCommand& c, const std::string& what) const;
    // Fails a clock or relaunch line whose move would take the local clock out of range.
    [[noreturn]] void ClockOutOfRange(const ScriptCommand& c) const;

    const Script& script_;
    GameSession& session_;
    std::ostream& out_;
    std::function<void(const std::string&)> screenshot_;
    size_t next_ = 0;
    bool adPress_ = false;  // the last press was the ad network's (its drag and release too)
    double stopTime_ = 1e300;
};

}  // namespace kw
