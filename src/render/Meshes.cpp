#include "render/Meshes.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "render/DrawList.h"

namespace kw {
namespace {

constexpr float kPi = 3.14159265358979f;
// Few enough vertices that software GL can draw hundreds of units a frame; at the sizes
// units show on a phone the facets do not show. The coarse meshes are for crowds.
struct Detail {
    int segments;
    int capSteps;
};
constexpr Detail kFine{10, 3}, kCoarse{6, 1};

struct Builder {
    MeshGeometry g;
    Detail detail;

    uint16_t Vertex(Vec3 p, Vec3 n) {
        n = n.Normalized();
        g.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
        return static_cast<uint16_t>(g.vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        g.indices.insert(g.indices.end(), {a, b, c});
    }
    // A quad a-b-c-d counter-clockwise seen from where its normal points.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    void Box() {
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {1.0f, -1.0f}) {
                Vec3 n = axes[axis] * sign;
                Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
                if (sign < 0) std::swap(u, v);
                // u x v = n, so corners in the order (-u-v, +u-v, +u+v, -u+v) turn
                // counter-clockwise around n.
                Vec3 c = n * 0.5f;
                uint16_t a = Vertex(c - u * 0.5f - v * 0.5f, n);
                uint16_t b = Vertex(c + u * 0.5f - v * 0.5f, n);
                uint16_t d = Vertex(c + u * 0.5f + v * 0.5f, n);
                uint16_t e = Vertex(c - u * 0.5f + v * 0.5f, n);
                Quad(a, b, d, e);
            }
        }
    }

    // A surface of revolution around y from a profile of (radius, y, normal-radius,
    // normal-y) rings, bottom to top.
    struct Ring {
        float r, y, nr, ny;
    };
    void Revolve(const std::vector<Ring>& rings) {
        const uint16_t first = static_cast<uint16_t>(g.vertices.size());
        for (const Ring& ring : rings) {
            for (int s = 0; s <= detail.segments; ++s) {
                float a = 2 * kPi * static_cast<float>(s) / detail.segments;
                float cx = std::cos(a), sz = std::sin(a);
                Vertex({ring.r * cx, ring.y, ring.r * sz}, {ring.nr * cx, ring.ny, ring.nr * sz});
            }
        }
        const int stride = detail.segments + 1;
        for (size_t k = 0; k + 1 < rings.size(); ++k) {
            for (int s = 0; s < detail.segments; ++s) {
                uint16_t a = static_cast<uint16_t>(first + k * stride + s);
                uint16_t b = static_cast<uint16_t>(a + 1);
                uint16_t c = static_cast<uint16_t>(a + stride + 1);
                uint16_t d = static_cast<uint16_t>(a + stride);
                // Around y with angle from +x towards +z, a ring's next point lies clockwise
                // seen from outside: so the quad goes a, d, c, b.
                Quad(a, d, c, b);
            }
        }
    }
    void Disc(float y, bool up, float radius) {
        Vec3 n{0, up ? 1.0f : -1.0f, 0};
        uint16_t centre = Vertex({0, y, 0}, n);
        const uint16_t first = static_cast<uint16_t>(g.vertices.size());
        for (int s = 0; s <= detail.segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / detail.segments;
            Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
        }
        for (int s = 0; s < detail.segments; ++s) {
            uint16_t a = static_cast<uint16_t>(first + s), b = static_cast<uint16_t>(a + 1);
            if (up) {
                Triangle(centre, b, a);
            } else {
                Triangle(centre, a, b);
            }
        }
    }
    // Half-ellipsoid caps (radius 0.5 across, `height` tall) and a straight middle.
    void Rounded(float capHeight) {
        std::vector<Ring> rings;
        const int steps = detail.capSteps;
        const float mid = 0.5f - capHeight;
        for (int i = 0; i <= steps; ++i) {  // bottom cap, pole to equator
            float t = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / steps;
            float c = std::cos(t), s = std::sin(t);
            rings.push_back({0.5f * c, -mid + capHeight * s, c * capHeight, s * 0.5f});
        }
        for (int i = 0; i <= steps; ++i) {  // top cap, equator to pole
            float t = (kPi / 2) * static_cast<float>(i) / steps;
            float c = std::cos(t), s = std::sin(t);
            rings.push_back({0.5f * c, mid + capHeight * s, c * capHeight, s * 0.5f});
        }
        Revolve(rings);
    }
};

}  // namespace

MeshGeometry Meshes::Build(MeshKind kind, bool coarse) {
    Builder b;
    b.detail = coarse ? kCoarse : kFine;
    switch (kind) {
        case MeshKind::Box:
            b.Box();
            break;
        case MeshKind::Sphere:
            b.Rounded(0.5f);
            break;
        case MeshKind::Capsule:
            b.Rounded(0.25f);
            break;
        case MeshKind::Cylinder:
            b.Revolve({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
            b.Disc(0.5f, true, 0.5f);
            b.Disc(-0.5f, false, 0.5f);
            break;
        case MeshKind::Cone:
            // Side normals lean up by the slope (radius 0.5 over height 1).
            b.Revolve({{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}});
            b.Disc(-0.5f, false, 0.5f);
            break;
    }
    return std::move(b.g);
}

Meshes::Meshes() {
    for (int k = 0; k < 2 * kMeshKindCount; ++k) {
        MeshGeometry geo = Build(static_cast<MeshKind>(k % kMeshKindCount), k >= kMeshKindCount);
        Gpu& m = gpu_[k];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(geo.vertices.size() * sizeof(MeshVertex)),
                     geo.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(geo.indices.size() * sizeof(uint16_t)),
                     geo.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(geo.indices.size());
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(kModel + i);
            glVertexAttribDivisor(kModel + i, 1);
        }
        glBindVertexArray(0);
    }
}

Meshes::~Meshes() {
    for (Gpu& m : gpu_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
}

void Meshes::Draw(MeshKind kind, bool coarse, GLuint instances, size_t byteOffset,
                  GLsizei count) const {
    if (count <= 0) return;
    const Gpu& m = gpu_[static_cast<int>(kind) + (coarse ? kMeshKindCount : 0)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // The instance attributes point at this mesh's run of records in the shared buffer (no
    // base-instance draws in ES 3.0).
    const GLsizei stride = sizeof(DrawInstance);
    for (GLuint col = 0; col < 4; ++col) {
        glVertexAttribPointer(kModel + col, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(DrawInstance, model) +
                                                      col * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + offsetof(DrawInstance, colour)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
}

}  // namespace kw
