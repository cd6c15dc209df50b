#pragma once
// The program's exit status for what ends a run of the game early, the same for the sim and
// the window: a bad script line or content file is 2, an unusable saved game 1; each is
// logged. Other exceptions pass through.

#include <functional>

namespace kw {

// Runs `run`; 0 when it returns.
int RunWithExitStatus(const std::function<void()>& run);

}  // namespace kw
