/*
 * Stores a name and integer properties, while the constructors and destructor keep a process-wide
 * atomic count of live objects.
 */
#include "host/media/Material.h"

#include <atomic>
#include <utility>

namespace kw {
namespace {

std::atomic<size_t> g_live{0};

}  // namespace

Material::Material(std::string name) : name_(std::move(name)) {
    ++g_live;
}

// Declaring this copy suppresses the implicit move, so moving a Material also copies and counts
// here.
Material::Material(const Material& other) : name_(other.name_), ints_(other.ints_) {
    ++g_live;
}

// Assignment creates no object, so the live count stays put.
Material& Material::operator=(const Material& other) = default;

Material::~Material() {
    --g_live;
}

int Material::GetInt(std::string_view property) const {
    auto it = ints_.find(property);
    return it == ints_.end() ? 0 : it->second;
}

void Material::SetInt(std::string_view property, int value) {
    auto it = ints_.find(property);
    if (it == ints_.end()) {
        ints_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

bool Material::HasProperty(std::string_view property) const {
    return ints_.find(property) != ints_.end();
}

size_t Material::LiveCount() {
    return g_live.load();
}

}  // namespace kw
