#pragma once
// Reading, writing, copying and printing a field's value through its FieldType: the scene
// loader, Instantiate, the sim's set/print and the registry checks all go through here.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/core/Reflection.h"

namespace kw {

// A value that does not fit its field; the message says what was expected.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the names in a scene file or a script into objects.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object at that path ("/Root/Child"), or null.
    virtual GameObject* Object(std::string_view path) const = 0;
    // The template of that name, or null.
    virtual GameObject* Template(std::string_view name) const = 0;
};

// Copies one value; references go through `remap` (Instantiate points them into the copy).
void CopyValue(const FieldType& type, void* dst, const void* src,
               const std::function<Object*(Object*)>& remap);

// Reads a value from scene JSON; throws FieldError.
void ReadJson(const FieldType& type, void* value, const nlohmann::json& json,
              const RefResolver& refs);
// The value as scene JSON (references as {"object": path} or {"template": name}).
nlohmann::json WriteJson(const FieldType& type, const void* value);

// The value as the sim prints it: ints in decimal, floats shortest, bools true/false,
// strings JSON-quoted, references as the object's path or none.
std::string FormatValue(const FieldType& type, const void* value);
// Reads a value from the sim's text (set commands); throws FieldError.
void ParseValue(const FieldType& type, void* value, std::string_view text, const RefResolver& refs);

// The type's name for messages ("int", "Ref<Enemy>", "array<float>").
std::string TypeName(const FieldType& type);

}  // namespace kw
