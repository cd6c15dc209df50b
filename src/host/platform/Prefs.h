#pragma once
// The saved game as the components see it: the player-prefs operations of the engine,
// forwarding to the store that the program opened. Every write goes to disk at once, or,
// when the disk refuses it, stands in memory until the store can save it (writes never throw).
// Without a store (a unit test that did not open one) reads give their defaults and
// writes are dropped. A read of a key that holds another type gives the default and logs one
// warning for that key (until the key is written again).

#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

class Store;

class Prefs {
public:
    // The value under key, or def when it is absent or holds another type (which warns).
    static int32_t GetInt(std::string_view key, int32_t def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    // Whether key holds a value of any type.
    static bool HasKey(std::string_view key);
    // Write value under key, replacing whatever type it held.
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Removes one key / every key.
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // A composed key: prefix followed directly by the id's decimal digits ("Level" 3 → Level3).
    static std::string Key(std::string_view prefix, int id);

    // The store the operations go to (not owned); null to detach.
    static void Use(Store* store);
    static Store* Current();
};

}  // namespace kw
