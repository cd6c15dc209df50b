// A store file as a crash, a full disk or a curious player may leave it: the bytes become
// store.db in an empty data dir and the store opens it. Whatever the file holds, opening
// either throws StoreError or gives a store whose every key reads back as listed, and a
// value written to it is there after the store is opened again, beside everything that was
// there before: a saved game is never lost by the next write.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "host/platform/Log.h"
#include "host/platform/Store.h"

namespace {

namespace fs = std::filesystem;

fs::path g_dir;

// Equal values, floats by their bits (a stored NaN must come back as that NaN).
bool Same(const kw::StoreValue& a, const kw::StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

bool SameEntries(const std::vector<kw::StoreEntry>& a, const std::vector<kw::StoreEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || !Same(a[i].value, b[i].value)) return false;
    }
    return true;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kw::log::SetLevel(kw::log::Level::Off);
    g_dir = fs::temp_directory_path() / ("kw-fuzz-store-" + std::to_string(getpid()));
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    fs::create_directories(g_dir);
    const fs::path file = g_dir / "store.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::vector<kw::StoreEntry> before;
    try {
        kw::Store store = kw::Store::Open(file);
        before = store.Entries();
        for (const kw::StoreEntry& entry : before) {
            Check(store.HasKey(entry.key));
            Check(Same(store.Get(entry.key), entry.value));
        }
        store.SetInt("fuzz.written", 7);
    } catch (const kw::StoreError&) {
        // Refused with a reason: the game reports it and does not start on a store it
        // cannot keep.
        return 0;
    }

    kw::Store reopened = kw::Store::Open(file);
    std::vector<kw::StoreEntry> after = reopened.Entries();
    Check(reopened.GetInt("fuzz.written", -1) == 7);
    std::vector<kw::StoreEntry> expected;
    bool placed = false;
    for (const kw::StoreEntry& entry : before) {
        if (entry.key == "fuzz.written") continue;
        if (!placed && entry.key > "fuzz.written") {
            expected.push_back({"fuzz.written", int32_t{7}});
            placed = true;
        }
        expected.push_back(entry);
    }
    if (!placed) expected.push_back({"fuzz.written", int32_t{7}});
    Check(SameEntries(after, expected));
    return 0;
}
