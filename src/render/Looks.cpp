/*
 * Turns the looks JSON into a Looks value. Load reads the file and passes its text to Parse, which
 * walks the top-level keys and has Reader check and convert the values; the first wrong entry
 * throws a ContentError that carries its path, such as looks.raider[0].size. As each part is read,
 * Extend widens the bounds of its look. Settings that the text leaves out keep the defaults from
 * the header.
 */
#include "render/Looks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/scene/Content.h"
#include "host/scene/ContentError.h"

namespace kw {
namespace {

using nlohmann::json;

// The digit's value from 0 to 15 in either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Holds the file name by reference, so a Reader must not outlive the string it was made with.
struct Reader {
    const std::string& file;

    // Never returns, so the checks below can carry on after it as if the value were good.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ContentError(file, "", "", where, what);
    }

    // Eight digits pass too, the last two being alpha.
    Color ColourAt(const json& j, const std::string& where) const {
        Color c;
        if (!j.is_string() || !ParseHexColour(j.get<std::string>(), c)) {
            Fail(where, "expected a colour \"#rrggbb\", got " + j.dump());
        }
        return c;
    }

    Vec3 VecAt(const json& j, const std::string& where) const {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number()) {
            Fail(where, "expected three numbers [x, y, z], got " + j.dump());
        }
        Vec3 v{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        // A number such as 1e39 is valid JSON but too large for a float, so the check comes after
        // the conversion.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Fail(where, "expected finite numbers");
        }
        return v;
    }

    // Mesh and colour are required; size, offset, rotation and glow keep LookPart's defaults when
    // absent.
    LookPart PartAt(const json& j, const std::string& where) const {
        if (!j.is_object()) Fail(where, "expected a part {\"mesh\", \"size\", ...}");
        LookPart p;
        auto mesh = j.find("mesh");
        if (mesh == j.end() || !mesh->is_string() ||
            !MeshKindFromName(mesh->get<std::string>(), p.mesh)) {
            Fail(where + ".mesh", "expected one of box, sphere, capsule, cylinder, cone, got " +
                                      (mesh == j.end() ? std::string("nothing") : mesh->dump()));
        }
        auto colour = j.find("colour");
        if (colour == j.end()) Fail(where + ".colour", "every part needs a colour");
        p.colour = ColourAt(*colour, where + ".colour");
        if (auto s = j.find("size"); s != j.end()) {
            p.size = VecAt(*s, where + ".size");
            // Zero is allowed, so a part may be flat.
            if (p.size.x < 0 || p.size.y < 0 || p.size.z < 0) {
                Fail(where + ".size", "sizes are 0 or more");
            }
        }
        if (auto o = j.find("offset"); o != j.end()) p.offset = VecAt(*o, where + ".offset");
        if (auto r = j.find("rotation"); r != j.end()) {
            Vec3 e = VecAt(*r, where + ".rotation");
            p.rotation = Quat::Euler(e.x, e.y, e.z);
        }
        if (auto g = j.find("glow"); g != j.end()) {
            if (!g->is_boolean()) Fail(where + ".glow", "expected true or false");
            p.glow = g->get<bool>();
        }
        // Refusing unknown keys turns a misspelt optional one, say "ofset", into an error;
        // otherwise the part would quietly keep its default.
        for (auto it = j.begin(); it != j.end(); ++it) {
            static const char* kKeys[] = {"mesh", "colour", "size", "offset", "rotation", "glow"};
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
                Fail(where + "." + it.key(), "unknown key");
            }
        }
        return p;
    }
};

// How far a part reaches up and sideways: its rotated box's corners.
void Extend(const LookPart& p, Look& look) {
    // The three low bits of i pick the sign on x, y and z: i = 5 is the corner at +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{(i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? 0.5f : -0.5f) * p.size.y,
                    (i & 4 ? 0.5f : -0.5f) * p.size.z};
        // Rotation comes before the offset, so a part turns about its own centre and not the
        // object's origin.
        Vec3 c = p.offset + p.rotation.Rotate(corner);
        // A capsule of height 1.6 at offset y 0.8 gives 1.6. As top starts at 0, parts wholly
        // below the origin leave it there.
        look.top = std::max(look.top, c.y);
        // Width is twice the farthest reach from the origin along x or z, so it is symmetric: a
        // box 1 wide at offset x 2 reaches 2.5 and gives 5.
        look.width = std::max(look.width, 2 * std::max(std::fabs(c.x), std::fabs(c.z)));
    }
}

}  // namespace

// On failure `out` is left untouched.
bool ParseHexColour(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1 and stays so for the six digit form.
    float channel[4] = {1, 1, 1, 1};
    // Takes two digits a step; the length check above ensures the second one exists. In "#b03a2e"
    // the pair b0 is 11 * 16 + 0 = 176, so red is about 0.69.
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{channel[0], channel[1], channel[2], channel[3]};
    return true;
}

Looks Looks::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string name = Content::DisplayPath(file);
    if (!in) throw ContentError(name, "", "", "", "cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), name);
}

Looks Looks::Parse(const std::string& text, const std::string& fileName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // Rethrown as a ContentError, so callers meet one kind of error for bad syntax and bad
        // entries alike.
        throw ContentError(fileName, "", "", "", std::string("not JSON: ") + e.what());
    }
    Reader r{fileName};
    if (!root.is_object()) r.Fail("", "expected an object with \"looks\"");
    Looks out;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (key == "sky") {
            out.sky = r.ColourAt(*it, key);
        } else if (key == "grass") {
            out.grass = r.ColourAt(*it, key);
        } else if (key == "lane") {
            out.lane = r.ColourAt(*it, key);
        } else if (key == "laneEdge") {
            out.laneEdge = r.ColourAt(*it, key);
        } else if (key == "light") {
            if (!it->is_object()) r.Fail(key, "expected {\"direction\", \"ambient\"}");
            if (auto d = it->find("direction"); d != it->end()) {
                Vec3 v = r.VecAt(*d, "light.direction");
                // A vector this short has no usable direction to normalise.
                if (v.Length() < 1e-6f) r.Fail("light.direction", "must not be zero");
                out.lightDirection = v.Normalized();
            }
            if (auto a = it->find("ambient"); a != it->end()) {
                if (!a->is_number() || a->get<float>() < 0 || a->get<float>() > 1) {
                    r.Fail("light.ambient", "expected a number from 0 to 1");
                }
                out.ambient = a->get<float>();
            }
        } else if (key == "looks") {
            if (!it->is_object()) r.Fail(key, "expected an object: material name -> parts");
            for (auto m = it->begin(); m != it->end(); ++m) {
                const std::string where = "looks." + m.key();
                // An empty list is refused, so a look that Find returns has at least one part.
                if (!m->is_array() || m->empty()) r.Fail(where, "expected a list of parts");
                Look look;
                for (size_t i = 0; i < m->size(); ++i) {
                    look.parts.push_back(r.PartAt((*m)[i], where + "[" + std::to_string(i) + "]"));
                    // Runs once for each part, as top and width only ever grow.
                    Extend(look.parts.back(), look);
                }
                out.looks_[m.key()] = std::move(look);
            }
        } else if (key.rfind("//", 0) != 0) {
            r.Fail(key, "unknown key");
        }
    }
    return out;
}

// The pointer leads into this object's own map, so it must not be used after the Looks is gone.
const Look* Looks::Find(std::string_view material) const {
    auto it = looks_.find(std::string(material));
    return it == looks_.end() ? nullptr : &it->second;
}

}  // namespace kw
