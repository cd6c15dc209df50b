/*
 * Builds the look of each widget from content/ui.json and picks the font files, then answers the
 * painter's lookups while it draws. Load sets built-in defaults, parses the file and passes its
 * parts to the Read helpers, which fall back to a default and log a warning where a value has the
 * wrong type. Sprite and ControlState hand out references and pointers into the loaded object, so
 * it must outlive whatever is drawn with them. Sprite also remembers the unknown names it has
 * reported.
 */
#include "render/WidgetLooks.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "host/core/GameObject.h"
#include "host/platform/Log.h"
#include "host/ui/Button.h"
#include "host/ui/InputField.h"
#include "host/ui/Label.h"

namespace kw {
namespace {

// Searched in this order, after the content folder's own fonts. The not-found message in FindFont
// names entry 0 only.
const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu"};

Color ReadColor(const nlohmann::json& j, const char* key, Color fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    Color c = fallback;
    // The type test comes first because get throws on a value that is not a string.
    if (!it->is_string() || !Label::ParseColor(it->get<std::string>(), c)) {
        log::Warning(log::Cat("ui.json: \"", key, "\" is not a colour: ", it->dump()));
    }
    return c;
}

float ReadNumber(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) {
        log::Warning(log::Cat("ui.json: \"", key, "\" is not a number: ", it->dump()));
        return fallback;
    }
    return it->get<float>();
}

std::string ReadString(const nlohmann::json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) {
        log::Warning(log::Cat("ui.json: \"", key, "\" is not a text: ", it->dump()));
        return fallback;
    }
    return it->get<std::string>();
}

// A value that is not an object gives the default look without a warning.
SpriteLook ReadSprite(const nlohmann::json& j) {
    SpriteLook s;
    if (!j.is_object()) return s;
    s.color = ReadColor(j, "color", s.color);
    s.rounding = std::max(0.0f, ReadNumber(j, "rounding", 0));
    s.circle = ReadString(j, "shape", "rect") == "circle";
    // The key's presence turns the border on, even if its colour cannot be read. DrawShape wants
    // both this flag and a width above 0, so a borderWidth alone draws nothing.
    s.hasBorder = j.contains("border");
    s.border = ReadColor(j, "border", s.border);
    s.borderWidth = std::max(0.0f, ReadNumber(j, "borderWidth", s.hasBorder ? 4.0f : 0.0f));
    s.hasShadow = j.contains("shadow");
    s.shadow = ReadColor(j, "shadow", s.shadow);
    // Not clamped, unlike the widths: a negative offset moves the shadow up instead of down.
    s.shadowOffset = ReadNumber(j, "shadowOffset", s.hasShadow ? 6.0f : 0.0f);
    s.glyph = ReadString(j, "glyph", "");
    s.glyphColor = ReadColor(j, "glyphColor", s.glyphColor);
    s.glyphScale = std::clamp(ReadNumber(j, "glyphScale", s.glyphScale), 0.05f, 2.0f);
    // 0 means no fixed shape. A circle defaults to 1, so an image that preserves its aspect in a
    // 200 x 100 rectangle is drawn 100 x 100 and stays round.
    s.aspect = std::max(0.0f, ReadNumber(j, "aspect", s.circle ? 1.0f : 0.0f));
    return s;
}

// The caller passes the defaults in as the state itself; a missing key arrives as null and returns
// them unchanged.
StateLook ReadState(const nlohmann::json& j, StateLook s) {
    if (!j.is_object()) return s;
    s.saturation = ReadNumber(j, "saturation", s.saturation);
    s.brightness = ReadNumber(j, "brightness", s.brightness);
    s.alpha = ReadNumber(j, "alpha", s.alpha);
    return s;
}

// Reads a big-endian number, as font files store them. The caller makes sure that four bytes exist
// from `at` on. The cast to unsigned char keeps bytes of 0x80 and above from turning negative.
uint32_t ReadU32(const std::string& d, size_t at) {
    return (uint32_t{static_cast<unsigned char>(d[at])} << 24) |
           (uint32_t{static_cast<unsigned char>(d[at + 1])} << 16) |
           (uint32_t{static_cast<unsigned char>(d[at + 2])} << 8) |
           uint32_t{static_cast<unsigned char>(d[at + 3])};
}

// Why the file cannot be baked, or empty when it is a TrueType or OpenType font whose table
// directory lies inside the file and names the tables the atlas reads. The widget library
// asserts on a file it cannot parse and reads a table directory without bounds, so nothing
// but such a font may reach it.
std::string FontFault(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header takes 12 bytes, so the reads of the tag and the table count below stay inside the
    // data.
    if (d.size() < 12) return d.empty() ? "is empty" : "is too short for a font";
    const uint32_t tag = ReadU32(d, 0);
    if (tag != 0x00010000 && tag != 0x74727565 /* true */ && tag != 0x4F54544F /* OTTO */) {
        return "is not a TrueType or OpenType font";
    }
    const size_t tables =
        (size_t{static_cast<unsigned char>(d[4])} << 8) | static_cast<unsigned char>(d[5]);
    // Each directory entry is 16 bytes: a font with 10 tables needs at least 12 + 160 = 172. The
    // loop below relies on this for its reads.
    if (12 + 16 * tables > d.size()) return "is cut short (its table directory)";
    std::set<std::string> present;
    for (size_t i = 0; i < tables; ++i) {
        const size_t at = 12 + 16 * i;
        // Held in 64 bits so the sum cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32 bits and
        // pass the size test.
        const uint64_t offset = ReadU32(d, at + 8);
        const uint64_t length = ReadU32(d, at + 12);
        if (offset + length > d.size()) return "is cut short (table " + d.substr(at, 4) + ")";
        present.insert(d.substr(at, 4));
    }
    // TrueType outlines need both glyf and loca; OpenType ones may sit in "CFF ", whose space
    // belongs to the four-character tag.
    const bool outlines = (present.count("glyf") && present.count("loca")) || present.count("CFF ");
    for (const char* t : {"cmap", "head", "hhea", "hmtx", "maxp"}) {
        if (!present.count(t)) return std::string("has no ") + t + " table";
    }
    if (!outlines) return "has no glyph outlines";
    return {};
}

// The path of a usable font file, or empty (logged) when neither folder has one: the text
// then shows in the widget library's own font.
std::string FindFont(const std::filesystem::path& contentDir, const std::string& name) {
    if (name.empty()) return {};
    std::vector<std::filesystem::path> candidates{contentDir / "fonts" / name};
    for (const char* dir : kFontDirs) candidates.emplace_back(std::filesystem::path(dir) / name);
    for (const auto& p : candidates) {
        // With an error code the check does not throw; a path that cannot be examined counts as
        // absent.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        if (const std::string fault = FontFault(p); !fault.empty()) {
            log::Warning(
                log::Cat("ui: font ", p.string(), " ", fault, "; text uses the default font"));
            // The first file that exists decides: a fault in it ends the search without trying the
            // later folders.
            return {};
        }
        return p.string();
    }
    log::Warning(log::Cat("ui: font ", name, " not found in ", (contentDir / "fonts").string(),
                          " or ", kFontDirs[0]));
    return {};
}

FontLook ReadFonts(const std::filesystem::path& contentDir, const nlohmann::json& fonts) {
    FontLook f;
    if (auto it = fonts.find("sizes"); it != fonts.end() && it->is_array()) {
        for (const auto& s : *it) {
            // Sizes outside 6 to 256 and entries that are not numbers are dropped silently; if
            // none remain, the built-in list is used.
            if (s.is_number() && s.get<float>() >= 6 && s.get<float>() <= 256) {
                f.sizes.push_back(s.get<float>());
            }
        }
    }
    if (f.sizes.empty()) f.sizes = {14, 20, 28, 40, 56, 80, 112};
    // Faces are numbered by size, smallest first, so the order in the JSON must not matter.
    std::sort(f.sizes.begin(), f.sizes.end());
    f.boldFrom = ReadNumber(fonts, "boldFrom", f.boldFrom);
    f.regularFile = FindFont(contentDir, ReadString(fonts, "regular", "DejaVuSans.ttf"));
    f.boldFile = FindFont(contentDir, ReadString(fonts, "bold", "DejaVuSans-Bold.ttf"));
    return f;
}

}  // namespace

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Moves each channel towards or away from the colour's grey level, then scales it. Red (1, 0, 0)
// with saturation 0.5 and brightness 0.8 has a grey level of 0.3 and becomes (0.52, 0.12, 0.12).
// Results may leave 0..1; the painter clamps them when it converts the colour.
Color ApplyState(Color c, const StateLook& s) {
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto one = [&](float v) { return (lum + (v - lum) * s.saturation) * s.brightness; };
    return {one(c.r), one(c.g), one(c.b), c.a * s.alpha};
}

WidgetLooks WidgetLooks::Load(const std::filesystem::path& contentDir) {
    WidgetLooks looks;
    looks.unknown.color = Color{0.5f, 0.5f, 0.5f, 1};
    looks.input.box.color = Color{0.96f, 0.94f, 0.9f, 1};
    looks.input.box.rounding = 14;
    nlohmann::json ui = nlohmann::json::object();
    const std::filesystem::path file = contentDir / "ui.json";
    std::ifstream in(file);
    if (!in) {
        log::Warning(log::Cat("ui: cannot read ", file.string(), "; every sprite is drawn grey"));
    } else {
        try {
            ui = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            log::Warning(log::Cat("ui: ", file.string(), " is not JSON (", e.what(),
                                  "); every sprite is drawn grey"));
            ui = nlohmann::json::object();
        }
    }
    // Valid JSON may still be an array or a number, on which the value calls below would throw.
    if (!ui.is_object()) ui = nlohmann::json::object();
    if (auto it = ui.find("sprites"); it != ui.end() && it->is_object()) {
        for (const auto& [name, look] : it->items()) looks.sprites_[name] = ReadSprite(look);
    }
    // Replaces the whole look: a key left out takes SpriteLook's default, not the grey set above.
    // The input box below works the same way.
    if (auto it = ui.find("unknown"); it != ui.end()) looks.unknown = ReadSprite(*it);
    if (auto it = ui.find("input"); it != ui.end() && it->is_object()) {
        InputLook& input = looks.input;
        input.box = ReadSprite(*it);
        input.text = ReadColor(*it, "textColor", input.text);
        input.placeholder = ReadColor(*it, "placeholderColor", input.placeholder);
        input.caret = ReadColor(*it, "caretColor", input.caret);
        input.padding = std::max(0.0f, ReadNumber(*it, "padding", input.padding));
    }
    looks.pressed = ReadState(ui.value("pressed", nlohmann::json()), looks.pressed);
    looks.disabled = ReadState(ui.value("disabled", nlohmann::json()), looks.disabled);
    const nlohmann::json fonts = ui.value("fonts", nlohmann::json::object());
    looks.fonts = ReadFonts(contentDir, fonts.is_object() ? fonts : nlohmann::json::object());
    return looks;
}

const SpriteLook& WidgetLooks::Sprite(const std::string& name) {
    if (name.empty()) return plain;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    // Painting asks for the same names every frame; insert reports true only the first time, so
    // each unknown name is logged once.
    if (unknownLogged_.insert(name).second) {
        log::Warning(log::Cat("ui: no look for sprite \"", name, "\" in ui.json; drawn grey"));
    }
    return unknown;
}

// Disabled wins over pressed, and an enabled button is asked before an input field. Null means the
// colours stay as tinted.
const StateLook* WidgetLooks::ControlState(
    const GameObject& o, const std::set<const Component*>& pressedControls) const {
    if (const Button* b = o.GetComponent<Button>(); b && b->enabled()) {
        if (!b->interactable) return &disabled;
        if (pressedControls.count(b)) return &pressed;
    }
    if (const InputField* f = o.GetComponent<InputField>(); f && f->enabled() && !f->interactable) {
        return &disabled;
    }
    return nullptr;
}

// Gathers the symbols the font atlas must cover. Looks without a symbol add empty strings, and
// repeats are kept.
std::vector<std::string> WidgetLooks::Glyphs() const {
    std::vector<std::string> glyphs;
    for (const auto& [name, look] : sprites_) glyphs.push_back(look.glyph);
    glyphs.push_back(unknown.glyph);
    glyphs.push_back(input.box.glyph);
    return glyphs;
}

}  // namespace kw
