// The primitive meshes fit the unit cube, face outward with counter-clockwise triangles
// (the renderer culls on that), and the drawn picture projects world points where the host
// camera's taps expect them.

#include <gtest/gtest.h>

#include <cmath>

#include "host/core/World.h"
#include "host/media/Camera.h"
#include "render/CameraView.h"
#include "render/Meshes.h"

namespace kw {
namespace {

// Builds each primitive in both detail levels and checks its vertices and then its triangles, with
// At turning a vertex's position array into a Vec3 for the winding tests. The second test
// multiplies world points by the render matrix by hand and compares the pixels with those the host
// Camera gives for the same points.
Vec3 At(const MeshVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

TEST(MeshesTest, EveryMeshFitsTheUnitCubeAndFacesOutward) {
    // The remainder picks the kind and the half of the range picks the detail: with five kinds, k
    // = 7 would be kind 2, coarse.
    for (int k = 0; k < 2 * kMeshKindCount; ++k) {  // fine, then coarse
        SCOPED_TRACE(k);
        MeshGeometry g =
            Meshes::Build(static_cast<MeshKind>(k % kMeshKindCount), k >= kMeshKindCount);
        ASSERT_FALSE(g.indices.empty());
        ASSERT_EQ(g.indices.size() % 3, 0u);
        // Both start beyond the opposite side of the cube, so the first coordinates inside it
        // replace them.
        float lo = 1, hi = -1;
        for (const MeshVertex& v : g.vertices) {
            for (float c : v.position) {
                lo = std::min(lo, c);
                hi = std::max(hi, c);
            }
            Vec3 n{v.normal[0], v.normal[1], v.normal[2]};
            EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(lo, -0.5f, 1e-5f);
        EXPECT_NEAR(hi, 0.5f, 1e-5f);
        int faces = 0;
        for (size_t i = 0; i < g.indices.size(); i += 3) {
            ASSERT_LT(g.indices[i + 2], g.vertices.size());
            Vec3 a = At(g.vertices[g.indices[i]]), b = At(g.vertices[g.indices[i + 1]]),
                 c = At(g.vertices[g.indices[i + 2]]);
            // Points to the side from which a, b, c run counter-clockwise; its length is twice the
            // triangle's area.
            Vec3 cross = (b - a).Cross(c - a);
            // A triangle with almost no area has a cross product of mere rounding noise, whose
            // sign would tell nothing.
            if (cross.Length() < 1e-7f) continue;  // the poles' slivers
            ++faces;
            // Convex and centred on the origin: an outward face points away from it.
            EXPECT_GT(cross.Dot((a + b + c) / 3.0f), 0) << "triangle " << i / 3;
            Vec3 n{g.vertices[g.indices[i]].normal[0], g.vertices[g.indices[i]].normal[1],
                   g.vertices[g.indices[i]].normal[2]};
            EXPECT_GT(cross.Dot(n), 0) << "triangle " << i / 3 << " winds against its normal";
        }
        // A box has 6 sides of 2 triangles, so 12 is the least a mesh may keep after the slivers
        // are skipped.
        EXPECT_GE(faces, 12);
    }
}

TEST(MeshesTest, ThePictureShowsAWorldPointWhereTheCameraPutsIt) {
    World world;
    GameObject* o = GameObject::Create("Camera");
    o->transform.localPosition = {0, 28, -44};
    o->transform.localRotation = Quat::Euler(40, 0, 0);
    auto* camera = o->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->nearClip = 0.5f;
    camera->farClip = 200;
    const Mat4 vp = CameraView::Of(world).ViewProjection();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-8, 0, 30}, Vec3{7, 2, -25}, Vec3{3, 9, 5}}) {
        const float* m = vp.m;
        float clip[4];
        for (int r = 0; r < 4; ++r) {
            // The matrix is stored by columns, so row r of column c is m[4 * c + r]. The point's w
            // is 1, which adds the last column whole.
            clip[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
        }
        // Checked before dividing: a w of zero or less would mean the point is not in front of the
        // camera.
        ASSERT_GT(clip[3], 0);
        // Maps -1..1 onto a 1080 by 1920 screen: a clip x of 0 lands at 540, and 1 lands at 1080.
        // Neither axis is flipped.
        Vec2 drawn{(clip[0] / clip[3] + 1) * 540, (clip[1] / clip[3] + 1) * 960};
        Vec2 tapped = camera->WorldToScreenPoint(p);
        EXPECT_NEAR(drawn.x, tapped.x, 0.05f) << p.x << "," << p.y << "," << p.z;
        EXPECT_NEAR(drawn.y, tapped.y, 0.05f) << p.x << "," << p.y << "," << p.z;
        const float depth = clip[2] / clip[3];
        EXPECT_GT(depth, -1);
        EXPECT_LT(depth, 1);
    }
}

}  // namespace
}  // namespace kw
