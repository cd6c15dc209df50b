#pragma once
// Where the game keeps its files (log, store, device id): --data-dir if given, else
// $XDG_DATA_HOME/keepwatch, else $HOME/.local/share/keepwatch.

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace kw {

// The data dir cannot be found, made or written; what() names the path and the reason,
// and the program turns it into exit status 1.
class DataDirError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataDir {
public:
    // The data dir for an explicit --data-dir (empty when not given), made absolute against
    // the current directory. $XDG_DATA_HOME is used only when set to an absolute path.
    // Throws DataDirError when nothing applies (no --data-dir, no usable $XDG_DATA_HOME, no $HOME).
    static std::filesystem::path Resolve(std::string_view explicitDir);
    // Creates `dir` with its parents if missing and proves it writable by creating and
    // removing a probe file; throws DataDirError otherwise.
    static void Prepare(const std::filesystem::path& dir);
};

}  // namespace kw
