/*
 * Picks the directory for the game's files and proves it usable, reporting failures as
 * DataDirError. Resolve only computes a path and creates nothing, so Prepare has to run on the
 * result before files are written there. Prepare checks by doing: it creates the directories, then
 * writes and removes a small file.
 */
#include "host/platform/DataDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "host/platform/Log.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// An empty variable counts as unset, so an empty HOME leads to the error in Resolve and not to a
// relative path.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Messages read "<what> <path>: <reason>", e.g. "data dir /x is not writable: Permission denied".
[[noreturn]] void Fail(std::string_view what, const fs::path& dir, std::string_view rest,
                       std::string_view reason) {
    throw DataDirError(log::Cat(what, dir.string(), rest, reason));
}

}  // namespace

fs::path DataDir::Resolve(std::string_view explicitDir) {
    if (!explicitDir.empty()) {
        std::error_code ec;
        fs::path absolute = fs::absolute(fs::path(explicitDir), ec);
        if (ec) Fail("cannot resolve data dir ", fs::path(explicitDir), ": ", ec.message());
        // Purely textual: /a/b/../c becomes /a/c without a look at symlinks.
        return absolute.lexically_normal();
    }
    // A relative $XDG_DATA_HOME is invalid by the XDG rules and is skipped.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "keepwatch";
    }
    if (const char* home = Env("HOME")) return fs::path(home) / ".local" / "share" / "keepwatch";
    throw DataDirError(
        "no data dir: give --data-dir DIR, or set $XDG_DATA_HOME (absolute) or $HOME");
}

void DataDir::Prepare(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Fail("cannot create data dir ", dir, ": ", ec.message());
    if (!fs::is_directory(dir, ec)) Fail("data dir ", dir, " is not a directory", "");

    // The process id keeps two runs that start together from sharing a probe.
    fs::path probe = dir / (".write-probe-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail("data dir ", dir, " is not writable: ", std::strerror(errno));
    bool wrote = ::write(fd, "k", 1) == 1;
    // Saved now because close and unlink may overwrite errno. The write error is reported only
    // after the removal, so a full disk leaves no probe behind.
    int writeErrno = errno;
    ::close(fd);
    if (::unlink(probe.c_str()) != 0) {
        Fail("data dir ", dir, " does not let files be removed: ", std::strerror(errno));
    }
    if (!wrote) Fail("data dir ", dir, " is not writable: ", std::strerror(writeErrno));
}

}  // namespace kw
