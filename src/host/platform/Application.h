#pragma once
// The application as game code may ask things of it. Quit() is the game closing itself (the
// back key): the request is carried out between frames by whoever runs the game session,
// which sends OnApplicationQuit once and ends the run after the frame that asked. A
// terminal's Ctrl-C or a session manager's SIGTERM asks the same, once the signals are
// caught.

namespace kw {

class Application {
public:
    // Asks the application to quit once the running frame is over.
    static void Quit();
    // Whether a quit was asked for, by the game or by a caught signal, and not yet carried
    // out.
    static bool QuitRequested();
    // Forgets the game's request (the session carries it out, or a new launch starts). A
    // caught signal stays asked for: it ends the process, also across a relaunch.
    static void ClearQuitRequest();
    // From now on SIGINT and SIGTERM are quit requests; a second one of either ends the
    // process at once (a game stuck in a frame can still be stopped).
    static void CatchTerminationSignals();
    // A developer run (--dev): the developer buttons are built and may be pressed.
    static bool DeveloperMode();
    // Set by whoever starts the game session, before the first scene loads.
    static void SetDeveloperMode(bool on);
};

}  // namespace kw
