#pragma once
// The primitive meshes the renderer draws, each fitting the unit cube centred on the origin
// (so a look part's size is its scale): box, sphere, capsule (y up), cylinder (y up) and
// cone (base down, apex up).

#include <string_view>

namespace kw {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone };
inline constexpr int kMeshKindCount = 5;

// The mesh of that looks.json name ("box", "sphere", ...); false for an unknown name.
inline bool MeshKindFromName(std::string_view name, MeshKind& out) {
    constexpr std::string_view kNames[kMeshKindCount] = {"box", "sphere", "capsule", "cylinder",
                                                         "cone"};
    for (int i = 0; i < kMeshKindCount; ++i) {
        if (name == kNames[i]) {
            out = static_cast<MeshKind>(i);
            return true;
        }
    }
    return false;
}

}  // namespace kw
