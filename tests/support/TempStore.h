#pragma once
// For tests of game components: a fresh store in a temporary folder, installed as the
// saved game (Prefs) for the life of the object, and removed afterwards.

#include <filesystem>

#include "host/platform/Prefs.h"
#include "host/platform/Store.h"
#include "support/TempDir.h"

namespace kw::test {

class TempStore {
public:
    TempStore() : dir_(FreshTempDir("store")), store_(Store::Open(dir_ / "store.db")) {
        Prefs::Use(&store_);
    }
    ~TempStore() {
        Prefs::Use(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    Store& store() { return store_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    Store store_;
};

}  // namespace kw::test
