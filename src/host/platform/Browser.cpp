/*
 * Records and logs each URL first, then hands it to a replaceable callback held in a
 * function-local static. OpenWithDesktop takes the same argument as that callback, so it can be
 * installed through SetOpener.
 */
#include "host/platform/Browser.h"

#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <cstring>

#include "host/platform/Log.h"

extern char** environ;

namespace kw {

namespace {
Browser::Opener& Installed() {
    static Browser::Opener opener;
    return opener;
}
std::vector<std::string>& OpenedList() {
    static std::vector<std::string> opened;
    return opened;
}
}  // namespace

void Browser::Open(const std::string& url) {
    log::Info(log::Cat("Browser: open \"", url, "\""));
    OpenedList().push_back(url);
    if (Installed()) Installed()(url);
}

void Browser::SetOpener(Opener opener) {
    Installed() = std::move(opener);
}

bool Browser::OpenWithDesktop(const std::string& url) {
    // The child is not waited for: let the system reap it.
    signal(SIGCHLD, SIG_IGN);
    // The argument vector needs pointers to mutable chars, so the name and the URL are copied into
    // local strings that outlive the call.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::Warning(log::Cat("Browser: could not start xdg-open: ", std::strerror(rc)));
        return false;
    }
    return true;
}

const std::vector<std::string>& Browser::Opened() {
    return OpenedList();
}

}  // namespace kw
