/*
 * Keeps one random hex id per data directory. Get returns the stored id if it passes IsValid;
 * otherwise Make draws a new one and WriteAtomically saves it before Get returns, so an id that
 * could not be saved is not handed out. The directory must already exist, since nothing here
 * creates it.
 */
#include "host/platform/DeviceId.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "host/platform/DataDir.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLength = 32;

// Writes to a temp file in the same dir and renames it over the target, so a reader sees
// either the old file or the whole new one.
void WriteAtomically(const fs::path& file, const std::string& text) {
    fs::path temp = file;
    // The temp file sits beside the target because rename cannot cross file systems; the process
    // id keeps concurrent runs apart.
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw DataDirError(
            log::Cat("cannot write device id ", temp.string(), ": ", std::strerror(errno)));
    }
    ssize_t n = ::write(fd, text.data(), text.size());
    int err = errno;
    // A short write counts as failure. The fsync comes before the rename so that after a crash the
    // final name does not point at data that never reached the disk.
    bool ok = n == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (!ok && n >= 0) err = errno ? errno : EIO;
    ::close(fd);
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throw DataDirError(
            log::Cat("cannot write device id ", file.string(), ": ", std::strerror(err)));
    }
}

// What is wrong with a stored id, for the warning.
std::string Problem(const std::string& id) {
    if (id.size() != kLength) {
        return log::Cat(id.size(), " characters instead of ", kLength);
    }
    return "characters other than lowercase hex digits";
}

}  // namespace

bool DeviceId::IsValid(std::string_view id) {
    if (id.size() != kLength) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string DeviceId::Make() {
    std::random_device device;
    char buf[kLength + 1];
    // Four draws of 32 bits give 8 zero-padded digits each: 0x1f becomes 0000001f. Size 9 includes
    // the terminator, which the next round overwrites; the last one lands in buf[32].
    for (size_t i = 0; i < kLength / 8; ++i) {
        std::snprintf(buf + i * 8, 9, "%08x", static_cast<unsigned>(device()));
    }
    return std::string(buf, kLength);
}

std::string DeviceId::Get(const fs::path& dataDir) {
    fs::path file = dataDir / "device-id";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        std::string id = content.str();
        // The file ends in a newline; tolerate CR/LF and blanks from hand editing.
        while (!id.empty() && std::strchr(" \t\r\n", id.back())) id.pop_back();
        if (in && IsValid(id)) return id;
        std::string fresh = Make();
        // Saved before the warning, so the log speaks of a replacement only once it has happened.
        WriteAtomically(file, fresh + "\n");
        log::Warning(log::Cat("device id file ", file.string(), " was damaged (",
                              in ? Problem(id) : std::string("unreadable"),
                              "); replaced it with a new id"));
        return fresh;
    }
    std::string fresh = Make();
    WriteAtomically(file, fresh + "\n");
    return fresh;
}

}  // namespace kw
