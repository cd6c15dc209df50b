#pragma once
// What each material name looks like on screen, read from content/looks.json: a list of
// primitive parts (mesh, size, offset, optional rotation, colour, optional glow), plus the
// colours of the sky and the field and the light. A file that cannot be read or holds a
// wrong entry is a content error naming the entry.
//
//     {"sky": "#9cc8e8", "grass": "#5b8f3c", "lane": "#b89b68", "laneEdge": "#8d7448",
//      "light": {"direction": [-0.4, -1, 0.5], "ambient": 0.45},
//      "looks": {"raider": [{"mesh": "capsule", "size": [0.7, 1.6, 0.7],
//                            "offset": [0, 0.8, 0], "colour": "#b03a2e"}]}}

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/Math.h"
#include "render/MeshKind.h"

namespace kw {

struct LookPart {
    MeshKind mesh = MeshKind::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset;
    Quat rotation;
    Color colour;
    // Drawn at full colour without shading (flashes, glows).
    bool glow = false;
};

struct Look {
    std::vector<LookPart> parts;
    // Highest and widest point of the parts, in the object's space (health bar placement).
    float top = 0;
    float width = 0;
};

class Looks {
public:
    // The file's looks; throws ContentError.
    static Looks Load(const std::filesystem::path& file);
    // The same from text; `fileName` names the file in errors.
    static Looks Parse(const std::string& text, const std::string& fileName);

    // The look of a material, or null when looks.json has none.
    const Look* Find(std::string_view material) const;
    size_t size() const { return looks_.size(); }

    Color sky{0.61f, 0.78f, 0.91f, 1};
    Color grass{0.36f, 0.56f, 0.24f, 1};
    Color lane{0.72f, 0.61f, 0.41f, 1};
    Color laneEdge{0.55f, 0.45f, 0.28f, 1};
    // Direction the light travels (normalised) and the share of unlit brightness.
    Vec3 lightDirection{-0.4f, -1.0f, 0.5f};
    float ambient = 0.45f;

private:
    std::unordered_map<std::string, Look> looks_;
};

// "#rrggbb" (or "#rrggbbaa") as a colour; false when the text is not one.
bool ParseHexColour(std::string_view text, Color& out);

}  // namespace kw
