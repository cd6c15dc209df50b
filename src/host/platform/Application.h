#pragma once
// The application as game code may ask things of it. Quit() is the game closing itself (the
// back key): the request is carried out between frames by whoever runs the game session,
// which sends OnApplicationQuit once and ends the run after the frame that asked.

namespace kw {

class Application {
public:
    // Asks the application to quit once the running frame is over.
    static void Quit();
    // Whether a quit was asked for and not yet carried out.
    static bool QuitRequested();
    // Forgets the request (the session carries it out, or a new launch starts).
    static void ClearQuitRequest();
    // A developer run (--dev): the developer buttons are built and may be pressed.
    static bool DeveloperMode();
    // Set by whoever starts the game session, before the first scene loads.
    static void SetDeveloperMode(bool on);
};

}  // namespace kw
