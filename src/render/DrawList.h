#pragma once
// One frame's instances, grouped by mesh kind, in the layout the instance buffer takes:
// a model matrix and a colour whose alpha says lit (1) or glowing (0).

#include <array>
#include <vector>

#include "host/core/Math.h"
#include "render/Mat4.h"
#include "render/MeshKind.h"

namespace kw {

struct DrawInstance {
    float model[16];
    float colour[4];
};

class DrawList {
public:
    // Empties every group, keeping the memory.
    void Clear() {
        for (auto& g : groups_) g.clear();
    }
    void Add(MeshKind mesh, const Mat4& model, Color colour, bool glow) {
        DrawInstance d;
        for (int i = 0; i < 16; ++i) d.model[i] = model.m[i];
        d.colour[0] = colour.r, d.colour[1] = colour.g, d.colour[2] = colour.b;
        d.colour[3] = glow ? 0.0f : 1.0f;
        groups_[static_cast<int>(mesh)].push_back(d);
    }
    const std::vector<DrawInstance>& Of(MeshKind mesh) const {
        return groups_[static_cast<int>(mesh)];
    }
    size_t Total() const {
        size_t n = 0;
        for (const auto& g : groups_) n += g.size();
        return n;
    }

private:
    std::array<std::vector<DrawInstance>, kMeshKindCount> groups_;
};

}  // namespace kw
