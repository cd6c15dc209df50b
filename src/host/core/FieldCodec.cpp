/*
 * Converts field values between memory, scene JSON and the sim's text, with a switch on the
 * FieldType's kind deciding how an untyped pointer is read or written. Plain kinds are accessed
 * directly; enums, arrays and references go through the functions the FieldType carries, and
 * arrays recurse on their element type. The text parser hands enums, arrays, references and
 * colours starting with # to the JSON readers, so both kinds of input meet the same checks there.
 * Names become objects through the caller's RefResolver, and a value that does not fit its field
 * is reported by throwing FieldError.
 */
#include "host/core/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/platform/TextFormat.h"

namespace kw {
namespace {

using nlohmann::json;

// The cast is unchecked: T has to be the exact type stored for the field's kind, which is why
// these are used only inside a case that has already fixed the kind.
template <class T>
T& As(void* p) {
    return *static_cast<T*>(p);
}
template <class T>
const T& As(const void* p) {
    return *static_cast<const T*>(p);
}

// The check has to come before get, which would take true as 1 and would report a string with the
// JSON library's own exception instead of FieldError.
float ReadNumber(const json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
    return j.get<float>();
}

int32_t ReadInt(const json& j) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // An unsigned value above INT64_MAX is clamped, not converted: 18446744073709551615 would
        // wrap to -1 and slip through the range test below, while INT64_MAX fails it as it should.
        int64_t v =
            j.is_number_unsigned() && j.get<uint64_t>() > INT64_MAX ? INT64_MAX : j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            throw FieldError("integer out of range: " + j.dump());
        }
        return static_cast<int32_t>(v);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A whole number written as a float is accepted, so 3.0 reads as 3 while 3.5 falls through
        // to the error. The magnitude is tested before the cast because converting an out-of-range
        // double to int32_t is undefined.
        if (std::floor(d) == d && std::fabs(d) < 2147483648.0) return static_cast<int32_t>(d);
    }
    throw FieldError("expected an integer, got " + j.dump());
}

// [x, y, z] or {"x":…, "y":…, "z":…} (with "w" or "a" for four parts).
std::vector<float> ReadParts(const json& j, size_t minParts, size_t maxParts, const char* names) {
    // Both forms end up in this list in the order of the letters in names, so callers can index it
    // without knowing which form was used. The minimum and maximum counts are inclusive.
    std::vector<float> parts;
    if (j.is_array()) {
        for (const json& e : j) parts.push_back(ReadNumber(e));
    } else if (j.is_object()) {
        const std::string_view known(names);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key().size() != 1 || known.find(it.key()[0]) == std::string_view::npos) {
                throw FieldError("unknown part \"" + it.key() + "\"");
            }
        }
        // Stops at the first absent letter, because skipping it would shift later values into the
        // wrong slot. With {"x": 1, "z": 3} the loop ends at y with one part, and the comparison
        // with the object's two keys then rejects it. Leaving out only the last letter passes here
        // and is left to the count check.
        for (char name : known) {
            auto it = j.find(std::string(1, name));
            if (it == j.end()) break;
            parts.push_back(ReadNumber(*it));
        }
        if (parts.size() != j.size()) throw FieldError("parts missing in " + j.dump());
    } else {
        throw FieldError("expected an array of numbers, got " + j.dump());
    }
    if (parts.size() < minParts || parts.size() > maxParts) {
        throw FieldError("expected " + std::to_string(minParts) +
                         (minParts == maxParts ? "" : " to " + std::to_string(maxParts)) +
                         " numbers, got " + j.dump());
    }
    return parts;
}

// Returns 0 to 15 for a digit in either case, and -1 for any other character, which the caller has
// to test before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts #rrggbb, #rrggbbaa, or three to four numbers as an array or an r/g/b/a object. Alpha is
// 1 when omitted. Hex parts are scaled to 0..1, but numeric parts are taken as given, with no
// clamping.
Color ReadColor(const json& j) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            // Seven characters give three rounds and nine give four, so the preset alpha survives
            // the short form. For "#ff8800" the pairs are 255, 136 and 0, stored as 1, about 0.533
            // and 0.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                if (hi < 0 || lo < 0) throw FieldError("bad colour " + s);
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            return {c[0], c[1], c[2], c[3]};
        }
        throw FieldError("expected a colour like \"#ff8800\" or [r, g, b, a], got " + s);
    }
    std::vector<float> p = ReadParts(j, 3, 4, "rgba");
    return {p[0], p[1], p[2], p.size() > 3 ? p[3] : 1.0f};
}

// The result is an index into enumNames, since a name is turned into its position in that list.
// Name matching is exact, including case.
int ReadEnum(const FieldType& type, const json& j) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (size_t i = 0; i < type.enumNames.size(); ++i) {
            if (type.enumNames[i] == s) return static_cast<int>(i);
        }
        throw FieldError("unknown value \"" + s + "\"");
    }
    int v = ReadInt(j);
    // The range can only be checked when names are registered; without them any int32 is passed
    // on.
    if (!type.enumNames.empty() && (v < 0 || v >= static_cast<int>(type.enumNames.size()))) {
        throw FieldError("value " + std::to_string(v) + " out of range");
    }
    return v;
}

// Used in messages, so a component type the registry does not know still gets a generic word
// instead of an error.
std::string RefTypeName(const FieldType& type) {
    if (type.kind == FieldKind::ObjectRef) return "GameObject";
    const TypeInfo* info = TypeRegistry::Find(type.refType);
    return info ? info->name : "component";
}

// Null clears the reference. A bare string means the same as {"object": path}, and when an object
// holds both keys, "object" wins. The field is assigned only after the lookup has succeeded, so a
// failed read leaves the old reference in place.
void ReadRef(const FieldType& type, void* value, const json& j, const RefResolver& refs) {
    if (j.is_null()) {
        type.setRef(value, nullptr);
        return;
    }
    GameObject* target = nullptr;
    std::string what;
    if (j.is_string() || (j.is_object() && j.contains("object"))) {
        const json& p = j.is_string() ? j : j["object"];
        if (!p.is_string()) throw FieldError("\"object\" must be a path string");
        what = p.get<std::string>();
        target = refs.Object(what);
        if (!target) throw FieldError("no object at " + what);
    } else if (j.is_object() && j.contains("template")) {
        if (!j["template"].is_string()) throw FieldError("\"template\" must be a name");
        what = "template " + j["template"].get<std::string>();
        target = refs.Template(j["template"].get<std::string>());
        if (!target) throw FieldError("no " + what);
    } else {
        throw FieldError("expected a path, {\"object\": path}, {\"template\": name} or null, got " +
                         j.dump());
    }
    if (type.kind == FieldKind::ObjectRef) {
        type.setRef(value, target);
        return;
    }
    // The file names an object, not a component, so pick finds the first component of the field's
    // type on it. setRef casts without checking, so it must be given a pointer that came from
    // pick.
    Component* c = type.pick(target);
    if (!c) throw FieldError(what + " has no " + RefTypeName(type));
    type.setRef(value, c);
}

// Inverse of ReadRef for scene files. A component is written as the object it sits on, and reading
// it back goes through pick again.
json RefJson(const Object* o) {
    if (!o) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    // Anything that is not a GameObject is taken to be a Component; the static_cast relies on
    // references having no other targets.
    if (!go) go = &static_cast<const Component*>(o)->gameObject();
    std::string path = go->Path();
    if (path.rfind("template:", 0) == 0) {
        // Only a template's root can be named by the "template" form. An object below it is
        // written with its full path, such as "template:Enemy/Gun".
        if (go->parent()) return json{{"object", path}};
        return json{{"template", go->name}};
    }
    return json{{"object", path}};
}

// Strips spaces and tabs only; text made up of nothing else gives an empty string.
std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

// Splits comma-separated numbers, with one optional pair of matching brackets around them: "(1, 2,
// 3)" and "1,2,3" give the same parts. Mismatched brackets stay in the text and reach ParseFloat
// with the number beside them.
std::vector<float> ParseParts(std::string_view text, size_t minParts, size_t maxParts) {
    std::string t = Trim(text);
    if (t.size() >= 2 &&
        ((t.front() == '(' && t.back() == ')') || (t.front() == '[' && t.back() == ']'))) {
        t = t.substr(1, t.size() - 2);
    }
    std::vector<float> parts;
    size_t start = 0;
    while (true) {
        size_t comma = t.find(',', start);
        // For the last part comma is npos, so the length is far too large and substr cuts it at
        // the end of the text. After a trailing comma start equals the length, which substr
        // allows, and the part is empty.
        std::string part = Trim(std::string_view(t).substr(start, comma - start));
        float f;
        if (!ParseFloat(part, f)) throw FieldError("bad number \"" + part + "\"");
        parts.push_back(f);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() < minParts || parts.size() > maxParts) {
        throw FieldError("expected " + std::to_string(minParts) + " numbers separated by commas");
    }
    return parts;
}

std::string FormatParts(std::initializer_list<float> parts) {
    std::string out = "(";
    bool first = true;
    for (float f : parts) {
        if (!first) out += ", ";
        out += FormatFloat(f);
        first = false;
    }
    return out + ")";
}

}  // namespace

// Recurses through element types, so an array of references reads "array<Ref<Enemy>>".
std::string TypeName(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Array:
            return "array<" + TypeName(*type.element) + ">";
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return "Ref<" + RefTypeName(type) + ">";
        default:
            return type.name;
    }
}

// Both pointers must refer to values of this same type. An empty reference reaches remap as null,
// so remap has to accept that, and whatever it returns must suit the field because setRef casts it
// unchecked.
void CopyValue(const FieldType& type, void* dst, const void* src,
               const std::function<Object*(Object*)>& remap) {
    switch (type.kind) {
        case FieldKind::Int:
            As<int32_t>(dst) = As<int32_t>(src);
            break;
        case FieldKind::Float:
            As<float>(dst) = As<float>(src);
            break;
        case FieldKind::Double:
            As<double>(dst) = As<double>(src);
            break;
        case FieldKind::Bool:
            As<bool>(dst) = As<bool>(src);
            break;
        case FieldKind::String:
            As<std::string>(dst) = As<std::string>(src);
            break;
        case FieldKind::Vec3:
            As<Vec3>(dst) = As<Vec3>(src);
            break;
        case FieldKind::Quat:
            As<Quat>(dst) = As<Quat>(src);
            break;
        case FieldKind::Color:
            As<Color>(dst) = As<Color>(src);
            break;
        case FieldKind::Enum:
            type.setEnum(dst, type.getEnum(src));
            break;
        case FieldKind::Array: {
            size_t n = type.size(src);
            type.resize(dst, n);
            // at takes a non-const pointer even for reading; the source elements are not modified
            // through it.
            void* s = const_cast<void*>(src);
            for (size_t i = 0; i < n; ++i)
                CopyValue(*type.element, type.at(dst, i), type.at(s, i), remap);
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            type.setRef(dst, remap(type.getRef(src)));
            break;
    }
}

// Single values are converted in full before they are stored, so an error leaves them unchanged.
// Arrays are filled in place and do not have that guarantee.
void ReadJson(const FieldType& type, void* value, const json& j, const RefResolver& refs) {
    switch (type.kind) {
        case FieldKind::Int:
            As<int32_t>(value) = ReadInt(j);
            break;
        case FieldKind::Float:
            As<float>(value) = ReadNumber(j);
            break;
        case FieldKind::Double:
            // Read directly as a double, because ReadNumber goes through float and would turn 0.1
            // into roughly 0.100000001.
            if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
            As<double>(value) = j.get<double>();
            break;
        case FieldKind::Bool:
            if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
            As<bool>(value) = j.get<bool>();
            break;
        case FieldKind::String:
            if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
            As<std::string>(value) = j.get<std::string>();
            break;
        case FieldKind::Vec3: {
            std::vector<float> p = ReadParts(j, 3, 3, "xyz");
            As<Vec3>(value) = {p[0], p[1], p[2]};
            break;
        }
        case FieldKind::Quat: {
            std::vector<float> p = ReadParts(j, 3, 3, "xyz");  // Euler degrees
            As<Quat>(value) = Quat::Euler(p[0], p[1], p[2]);
            break;
        }
        case FieldKind::Color:
            As<Color>(value) = ReadColor(j);
            break;
        case FieldKind::Enum:
            type.setEnum(value, ReadEnum(type, j));
            break;
        case FieldKind::Array: {
            if (!j.is_array()) throw FieldError("expected an array, got " + j.dump());
            // Sized before the loop so that at has a slot for each element. If element 2 is bad,
            // elements 0 and 1 have already been overwritten when the error leaves.
            type.resize(value, j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                try {
                    ReadJson(*type.element, type.at(value, i), j[i], refs);
                } catch (const FieldError& e) {
                    // Each array level puts its index in front, so an error in a nested array
                    // reads like "[2]: [0]: expected a number, got true".
                    throw FieldError("[" + std::to_string(i) + "]: " + e.what());
                }
            }
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            ReadRef(type, value, j, refs);
            break;
    }
}

// Uses the shapes ReadJson accepts: a rotation becomes three Euler angles, not its four
// components, and a colour becomes four numbers even if it was read from hex.
json WriteJson(const FieldType& type, const void* value) {
    switch (type.kind) {
        case FieldKind::Int:
            return As<int32_t>(value);
        case FieldKind::Float:
            return As<float>(value);
        case FieldKind::Double:
            return As<double>(value);
        case FieldKind::Bool:
            return As<bool>(value);
        case FieldKind::String:
            return As<std::string>(value);
        case FieldKind::Vec3: {
            const Vec3& v = As<Vec3>(value);
            return json::array({v.x, v.y, v.z});
        }
        case FieldKind::Quat: {
            Vec3 e = As<Quat>(value).ToEuler();
            return json::array({e.x, e.y, e.z});
        }
        case FieldKind::Color: {
            const Color& c = As<Color>(value);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Enum: {
            int v = type.getEnum(value);
            // The bounds test guards the lookup, since memory can hold a value with no name; such
            // a value is written as its number.
            if (v >= 0 && v < static_cast<int>(type.enumNames.size())) return type.enumNames[v];
            return v;
        }
        case FieldKind::Array: {
            json out = json::array();
            void* p = const_cast<void*>(value);
            for (size_t i = 0; i < type.size(value); ++i)
                out.push_back(WriteJson(*type.element, type.at(p, i)));
            return out;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return RefJson(type.getRef(value));
    }
    return nullptr;
}

// Follows WriteJson case by case but yields text for people. Vectors, rotations and colours print
// in parentheses, also inside arrays, so an array of vectors reads "[(1, 2, 3), (4, 5, 6)]" and is
// not JSON.
std::string FormatValue(const FieldType& type, const void* value) {
    switch (type.kind) {
        case FieldKind::Int:
            return std::to_string(As<int32_t>(value));
        case FieldKind::Float:
            return FormatFloat(As<float>(value));
        case FieldKind::Double:
            return FormatDouble(As<double>(value));
        case FieldKind::Bool:
            return As<bool>(value) ? "true" : "false";
        case FieldKind::String:
            return QuoteJson(As<std::string>(value));
        case FieldKind::Vec3: {
            const Vec3& v = As<Vec3>(value);
            return FormatParts({v.x, v.y, v.z});
        }
        case FieldKind::Quat: {
            Vec3 e = As<Quat>(value).ToEuler();
            return FormatParts({e.x, e.y, e.z});
        }
        case FieldKind::Color: {
            const Color& c = As<Color>(value);
            return FormatParts({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Enum: {
            int v = type.getEnum(value);
            if (v >= 0 && v < static_cast<int>(type.enumNames.size())) return type.enumNames[v];
            return std::to_string(v);
        }
        case FieldKind::Array: {
            std::string out = "[";
            void* p = const_cast<void*>(value);
            for (size_t i = 0; i < type.size(value); ++i) {
                if (i) out += ", ";
                out += FormatValue(*type.element, type.at(p, i));
            }
            return out + "]";
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            const Object* o = type.getRef(value);
            if (!o) return "none";
            const GameObject* go = dynamic_cast<const GameObject*>(o);
            if (!go) go = &static_cast<const Component*>(o)->gameObject();
            return go->Path();
        }
    }
    return {};
}

// Numbers and booleans are parsed into a local first, so text that fails to parse leaves the field
// as it was.
void ParseValue(const FieldType& type, void* value, std::string_view text,
                const RefResolver& refs) {
    switch (type.kind) {
        case FieldKind::Int: {
            int32_t v;
            if (!ParseInt(text, v))
                throw FieldError("expected an integer, got \"" + std::string(text) + "\"");
            As<int32_t>(value) = v;
            break;
        }
        case FieldKind::Float: {
            float v;
            if (!ParseFloat(text, v))
                throw FieldError("expected a number, got \"" + std::string(text) + "\"");
            As<float>(value) = v;
            break;
        }
        case FieldKind::Double: {
            double v;
            if (!ParseDouble(text, v))
                throw FieldError("expected a number, got \"" + std::string(text) + "\"");
            As<double>(value) = v;
            break;
        }
        case FieldKind::Bool: {
            bool v;
            if (!ParseBool(text, v))
                throw FieldError("expected true or false, got \"" + std::string(text) + "\"");
            As<bool>(value) = v;
            break;
        }
        case FieldKind::String:
            // Taken exactly as given: quotes and surrounding spaces become part of the value,
            // unlike the quoted form FormatValue prints.
            As<std::string>(value) = std::string(text);
            break;
        case FieldKind::Vec3: {
            std::vector<float> p = ParseParts(text, 3, 3);
            As<Vec3>(value) = {p[0], p[1], p[2]};
            break;
        }
        case FieldKind::Quat: {
            std::vector<float> p = ParseParts(text, 3, 3);
            As<Quat>(value) = Quat::Euler(p[0], p[1], p[2]);
            break;
        }
        case FieldKind::Color: {
            // The hex form is wrapped as a JSON string so that ReadColor does the digit checks.
            // The # must be the very first character; otherwise the text is parsed as three or
            // four numbers.
            if (!text.empty() && text[0] == '#') {
                As<Color>(value) = ReadColor(json(std::string(text)));
                break;
            }
            std::vector<float> p = ParseParts(text, 3, 4);
            As<Color>(value) = {p[0], p[1], p[2], p.size() > 3 ? p[3] : 1.0f};
            break;
        }
        case FieldKind::Enum: {
            int32_t v;
            // A number is tried first and treated as an index; anything else is looked up as a
            // name.
            json j = ParseInt(text, v) ? json(v) : json(std::string(text));
            type.setEnum(value, ReadEnum(type, j));
            break;
        }
        case FieldKind::Array: {
            // The false argument makes the parser return a discarded value instead of throwing its
            // own exception. Valid JSON that is not an array is refused by ReadJson. Elements
            // follow the JSON rules, so references inside use null or a path string, not none.
            json j = json::parse(text, nullptr, false);
            if (j.is_discarded())
                throw FieldError("expected a JSON array, got \"" + std::string(text) + "\"");
            ReadJson(type, value, j, refs);
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            std::string t(text);
            json j;
            // Rewrites the text into the JSON forms ReadRef knows: "none" becomes null,
            // "template:Enemy" becomes {"template": "Enemy"} once the nine-character prefix is
            // cut, and other text is taken as an object path.
            if (t == "none") {
                j = nullptr;
            } else if (t.rfind("template:", 0) == 0) {
                j = json{{"template", t.substr(9)}};
            } else {
                j = t;
            }
            ReadRef(type, value, j, refs);
            break;
        }
    }
}

}  // namespace kw
