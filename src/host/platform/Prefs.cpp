#include "host/platform/Prefs.h"

#include "host/platform/Store.h"

namespace kw {
namespace {
Store* g_store = nullptr;
}

int32_t Prefs::GetInt(std::string_view key, int32_t def) {
    return g_store ? g_store->GetInt(key, def) : def;
}
float Prefs::GetFloat(std::string_view key, float def) {
    return g_store ? g_store->GetFloat(key, def) : def;
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return g_store ? g_store->GetString(key, def) : std::string(def);
}
bool Prefs::HasKey(std::string_view key) {
    return g_store && g_store->HasKey(key);
}
void Prefs::SetInt(std::string_view key, int32_t value) {
    if (g_store) g_store->SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    if (g_store) g_store->SetFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    if (g_store) g_store->SetString(key, value);
}
void Prefs::DeleteKey(std::string_view key) {
    if (g_store) g_store->DeleteKey(key);
}
void Prefs::DeleteAll() {
    if (g_store) g_store->DeleteAll();
}

std::string Prefs::Key(std::string_view prefix, int id) {
    return std::string(prefix) + std::to_string(id);
}

void Prefs::Use(Store* store) {
    g_store = store;
}
Store* Prefs::Current() {
    return g_store;
}

}  // namespace kw
