#pragma once
// The saved game: a flat map from string keys to ints, floats and strings, kept in one SQLite
// file. Every write is committed before its setter returns, so it survives the process being
// killed; reads are served from an in-memory copy (the file is locked for the store's
// lifetime, so nothing else can change it underneath). A write the disk refuses (full, failing)
// never reaches the caller: the new value stands in memory and its key stays unsaved until a
// later write or Flush() gets every unsaved key into the file in one transaction.
// Not thread-safe: use one Store from one thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kw {

// A stored value. std::monostate means "no value": the key is absent or was just deleted.
using StoreValue = std::variant<std::monostate, int32_t, float, std::string>;

enum class StoreType { None, Int, Float, String };

// The type a value holds.
StoreType StoreTypeOf(const StoreValue& value);
// A value as the sim and `keepwatch store` print it: ints in decimal, floats shortest,
// strings JSON-quoted, `absent` for none.
std::string FormatStoreValue(const StoreValue& value);
// "none", "int", "float" or "string", as `store dump` prints them.
const char* StoreTypeName(StoreType type);

// One key and its value, as listed by Store::Entries().
struct StoreEntry {
    std::string key;
    StoreValue value;
};

// The store file or its folder cannot be created, opened for writing or locked.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    // Told about every write as it takes effect in memory (whether or not the disk took it
    // yet): the key and its new value (monostate for a delete). DeleteAll reports each key
    // it removed, in key order. It must not write to the store.
    using Observer = std::function<void(std::string_view key, const StoreValue& value)>;

    // Opens or creates the store file (and its folder). A damaged or foreign file is renamed
    // to <name>.corrupt-YYYYMMDD-HHMMSS and the store starts empty. Throws StoreError.
    static Store Open(const std::filesystem::path& file);

    Store(Store&&) noexcept;
    Store& operator=(Store&&) noexcept;
    ~Store();

    // The value of key, or def when the key is absent or holds another type.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // Whether key holds a value of any type.
    bool HasKey(std::string_view key) const;
    // The value under `key` whatever its type (monostate when absent).
    StoreValue Get(std::string_view key) const;

    // Store value under key, replacing whatever type it held. Durable once they return,
    // unless the disk refuses the write: they never throw, the value holds in memory and the
    // key stays unsaved (see Unsaved) until the disk takes it. While keys are unsaved, each
    // write first tries to save them all again.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Removes key (no-op if absent); a refused delete stays unsaved like a refused write.
    void DeleteKey(std::string_view key);
    // Removes every key in one transaction (or, refused, leaves them all unsaved).
    void DeleteAll();

    // How many keys hold a value in memory that the file does not have yet (0: all saved).
    size_t Unsaved() const;
    // Tries to write every unsaved key, in the order they changed, in one transaction; true
    // when nothing is left unsaved. Never throws.
    bool Flush();

    // Every entry, sorted by key.
    std::vector<StoreEntry> Entries() const;
    // Replaces the write observer (empty function to clear it).
    void SetObserver(Observer observer);
    // The file this store lives in.
    const std::filesystem::path& Path() const;

private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kw
