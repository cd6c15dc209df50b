#pragma once
// The five primitive meshes in GPU buffers, each drawn instanced from an instance buffer of
// DrawInstance records, each also in a coarse variant with fewer facets for crowds. The
// geometry itself is built on the CPU (Build), unit-sized, with outward normals and
// counter-clockwise faces seen from outside.

#include <cstdint>
#include <vector>

#include "render/Gl.h"
#include "render/MeshKind.h"

namespace kw {

struct MeshVertex {
    float position[3];
    float normal[3];
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

class Meshes {
public:
    // Attribute locations the shader declares.
    static constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColour = 6;

    // The unit mesh of a kind (fits the cube -0.5..0.5), fine or coarse.
    static MeshGeometry Build(MeshKind kind, bool coarse = false);

    // Uploads every mesh; needs a current GL context.
    Meshes();
    ~Meshes();
    Meshes(const Meshes&) = delete;
    Meshes& operator=(const Meshes&) = delete;

    // Draws `count` instances of a mesh whose records start `byteOffset` into `instances`.
    void Draw(MeshKind kind, bool coarse, GLuint instances, size_t byteOffset, GLsizei count) const;

private:
    struct Gpu {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    Gpu gpu_[2 * kMeshKindCount];  // fine, then coarse
};

}  // namespace kw
