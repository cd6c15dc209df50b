#include "host/platform/Prefs.h"

#include <set>

#include "host/platform/Log.h"
#include "host/platform/Store.h"
#include "host/platform/TextFormat.h"

namespace kw {
namespace {
Store* g_store = nullptr;
// Keys already reported as holding the wrong type, so that a component that reads its key
// at every scene load warns once, not every time; forgotten when the key is written.
std::set<std::string, std::less<>> g_warned;

void Forget(std::string_view key) {
    const auto it = g_warned.find(key);
    if (it != g_warned.end()) g_warned.erase(it);
}

// The stored value under key if it has type T; otherwise def, and a warning if the key holds
// another type (a stored value no component reads is a fault worth seeing, not a silent 0).
template <class T, class D>
T Read(std::string_view key, const D& def, StoreType wanted) {
    if (!g_store) return T(def);
    const StoreValue value = g_store->Get(key);
    if (const T* held = std::get_if<T>(&value)) return *held;
    const StoreType type = StoreTypeOf(value);
    if (type != StoreType::None && g_warned.emplace(key).second) {
        const StoreValue fallback{T(def)};
        auto a = [](StoreType t) { return t == StoreType::Int ? "an " : "a "; };
        log::Warning(log::Cat("saved value ", QuoteJson(key), " holds ", a(type),
                              StoreTypeName(type), " (", FormatStoreValue(value),
                              ") but is read as ", a(wanted), StoreTypeName(wanted), "; using ",
                              FormatStoreValue(fallback)));
    }
    return T(def);
}
}  // namespace

int32_t Prefs::GetInt(std::string_view key, int32_t def) {
    return Read<int32_t>(key, def, StoreType::Int);
}
float Prefs::GetFloat(std::string_view key, float def) {
    return Read<float>(key, def, StoreType::Float);
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return Read<std::string>(key, def, StoreType::String);
}
bool Prefs::HasKey(std::string_view key) {
    return g_store && g_store->HasKey(key);
}
void Prefs::SetInt(std::string_view key, int32_t value) {
    Forget(key);
    if (g_store) g_store->SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Forget(key);
    if (g_store) g_store->SetFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Forget(key);
    if (g_store) g_store->SetString(key, value);
}
void Prefs::DeleteKey(std::string_view key) {
    Forget(key);
    if (g_store) g_store->DeleteKey(key);
}
void Prefs::DeleteAll() {
    g_warned.clear();
    if (g_store) g_store->DeleteAll();
}

std::string Prefs::Key(std::string_view prefix, int id) {
    return std::string(prefix) + std::to_string(id);
}

void Prefs::Use(Store* store) {
    g_store = store;
    g_warned.clear();
}
Store* Prefs::Current() {
    return g_store;
}

}  // namespace kw
