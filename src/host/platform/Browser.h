#pragma once
// Opens a web page in the device's browser. The program chooses how: by default the
// address is only logged and remembered (the sim, tests); the window hands it to the
// desktop's opener as one argument of an argument vector, never through a shell.

#include <functional>
#include <string>
#include <vector>

namespace kw {

class Browser {
public:
    using Opener = std::function<void(const std::string& url)>;

    // Opens url with the installed opener; every address is logged and remembered.
    static void Open(const std::string& url);
    // Installs the opener (empty: back to log only).
    static void SetOpener(Opener opener);
    // The desktop's opener: runs `xdg-open URL` as a child process (argv, no shell) and
    // does not wait for it. False, with a warning, when it cannot start.
    static bool OpenWithDesktop(const std::string& url);
    // The addresses opened since the launch started.
    static const std::vector<std::string>& Opened();
};

}  // namespace kw
