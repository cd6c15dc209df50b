#pragma once
// keepwatch store dump | get KEY | set KEY TYPE VALUE | clear: the saved game by hand.

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace kw {

class StoreCommand {
public:
    // Adds the four sub-commands and their arguments.
    void Define(CLI::App& store);
    // Runs the parsed one on the store file; returns the exit status.
    int Run(const std::filesystem::path& storeFile) const;

private:
    CLI::App* dump_ = nullptr;
    CLI::App* get_ = nullptr;
    CLI::App* set_ = nullptr;
    CLI::App* clear_ = nullptr;
    std::string key_;
    std::string type_;
    std::string value_;
};

}  // namespace kw
