#pragma once
// A 4x4 matrix in column-major order (as GL reads it), with the few constructions the
// renderer needs: translation-rotation-scale, the camera's view and its projection.

#include <cmath>

#include "host/core/Math.h"

namespace kw {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        }
        return r;
    }

    Vec3 TransformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Mat4 Trs(Vec3 t, Quat q, Vec3 s) {
        Vec3 x = q.Rotate({1, 0, 0}) * s.x;
        Vec3 y = q.Rotate({0, 1, 0}) * s.y;
        Vec3 z = q.Rotate({0, 0, 1}) * s.z;
        Mat4 r;
        r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
        r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
        r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
        r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
        return r;
    }

    // World to camera space, the camera looking along its +z with +x right and +y up.
    static Mat4 View(Vec3 eye, Quat rotation) {
        Quat inv = rotation.Inverse();
        Vec3 x = inv.Rotate({1, 0, 0});
        Vec3 y = inv.Rotate({0, 1, 0});
        Vec3 z = inv.Rotate({0, 0, 1});
        Mat4 r;
        r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
        r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
        r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
        Vec3 t = inv.Rotate(-eye);
        r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
        return r;
    }

    // Camera space (+z ahead) to GL clip space: near maps to depth -1, far to +1, and x and y
    // as the host camera's WorldToScreenPoint has them.
    static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
        const float f = 1.0f / std::tan(fovYDeg * 3.14159265358979f / 360.0f);
        Mat4 r;
        for (float& v : r.m) v = 0;
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
        r.at(3, 2) = 1;
        return r;
    }
};

}  // namespace kw
