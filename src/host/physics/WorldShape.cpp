/*
 * Composes world poses, builds shapes from them and answers overlap, containment and sweep
 * questions with closed-form distance tests. Spheres and capsules go through segment distances. A
 * round shape, point or path that meets a box is first turned into the box's own axes, where the
 * box is [-h, h], and sweep results are turned back afterwards. Two boxes are compared by
 * separating axes instead.
 */
#include "host/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/GameObject.h"

namespace kw {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float Get(const Vec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
void Set(Vec3& v, int i, float value) {
    (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value;
}
Vec3 Axis(int i) {
    return i == 0 ? Vec3{1, 0, 0} : (i == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
}

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = ab.Dot(ab);
    // A segment of no length, such as a sphere's, would divide by zero below.
    if (len2 <= 1e-12f) return a;
    float t = std::clamp((p - a).Dot(ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

float SqDistPointSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 d = p - ClosestOnSegment(p, a, b);
    return d.Dot(d);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SqDistSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    const float eps = 1e-12f;
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.Dot(d1), e = d2.Dot(d2), f = d2.Dot(r);
    float s = 0, t = 0;
    // Two points, as for a pair of spheres: neither squared length can serve as a divisor.
    if (a <= eps && e <= eps) return r.Dot(r);
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = d1.Dot(r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = d1.Dot(d2);
            // Equals a e times the squared sine of the angle between the segments, which is why
            // the limit below is scaled by a e.
            float denom = a * e - b * b;
            // Parallel segments: any s will do, the clamps below find the closest pair.
            s = denom > 1e-7f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for the chosen s. If it falls outside [0, 1] it is moved to the nearer
            // end, and s must then be worked out again for that end, or the pair would no longer
            // be the closest.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return d.Dot(d);
}

// Box-local tests: the box is [-h, h] on each axis.
float SqDistPointBox(Vec3 p, Vec3 h) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond a face counts: |p.x| = 3 against h.x = 1 adds 4, while a coordinate
        // within the box adds nothing, so a point inside gives 0.
        float excess = std::fabs(Get(p, i)) - Get(h, i);
        if (excess > 0) sum += excess * excess;
    }
    return sum;
}

// Slab test of a segment p0 + t (p1 - p0), t in [0, 1], against the box.
bool SegmentCrossesBox(Vec3 p0, Vec3 p1, Vec3 h) {
    Vec3 d = p1 - p0;
    float tmin = 0, tmax = 1;
    for (int i = 0; i < 3; ++i) {
        float o = Get(p0, i), di = Get(d, i), hi = Get(h, i);
        // Parallel to this pair of faces: dividing by di is no use, and the segment lies between
        // them over its whole length or not at all.
        if (std::fabs(di) < 1e-12f) {
            if (o < -hi || o > hi) return false;
            continue;
        }
        float t1 = (-hi - o) / di, t2 = (hi - o) / di;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        // The segment leaves one slab before it enters another. Equality passes, so grazing an
        // edge counts as crossing.
        if (tmin > tmax) return false;
    }
    return true;
}

// A segment that misses a box is closest to it at one of its ends or against one of the
// box's edges (a face can only tie with an end), so these 14 distances give it exactly.
float SqDistSegmentBox(Vec3 p0, Vec3 p1, Vec3 h) {
    // Must come first: a segment that runs through the middle of two faces has both ends outside
    // and stays away from every edge, so the distances below would all be above 0.
    if (SegmentCrossesBox(p0, p1, h)) return 0;
    float best = std::min(SqDistPointBox(p0, h), SqDistPointBox(p1, h));
    for (int axis = 0; axis < 3; ++axis) {
        // The four edges parallel to `axis` lie at the sign combinations of the two other axes, j
        // and k.
        int j = (axis + 1) % 3, k = (axis + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2) {
            for (int sk = -1; sk <= 1; sk += 2) {
                Vec3 e0, e1;
                Set(e0, j, sj * Get(h, j));
                Set(e0, k, sk * Get(h, k));
                e1 = e0;
                Set(e0, axis, -Get(h, axis));
                Set(e1, axis, Get(h, axis));
                best = std::min(best, SqDistSegmentSegment(p0, p1, e0, e1));
            }
        }
    }
    return best;
}

// Separating-axis test of two oriented boxes (Ericson 4.4.1); touching boxes overlap.
bool BoxesOverlap(Vec3 ca, Quat qa, Vec3 ha, Vec3 cb, Quat qb, Vec3 hb) {
    const float eps = 1e-6f;
    Vec3 ua[3] = {qa.Rotate(Axis(0)), qa.Rotate(Axis(1)), qa.Rotate(Axis(2))};
    Vec3 ub[3] = {qb.Rotate(Axis(0)), qb.Rotate(Axis(1)), qb.Rotate(Axis(2))};
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = ua[i].Dot(ub[j]);
            // For nearly parallel edges the cross-product axis shrinks to almost nothing, and
            // rounding alone could then look like a gap. The added eps hides that, at the price of
            // a tiny bias towards overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    }
    Vec3 d = cb - ca;
    // The offset in the first box's axes. R holds the second box's axes in the same frame, so all
    // 15 axis tests work on these few numbers.
    float t[3] = {d.Dot(ua[0]), d.Dot(ua[1]), d.Dot(ua[2])};
    float a[3] = {ha.x, ha.y, ha.z}, b[3] = {hb.x, hb.y, hb.z};
    for (int i = 0; i < 3; ++i) {
        float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + b[j]) return false;
    }
    // The nine axes ua[i] x ub[j].
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product is not unit length, but it stretches both sides of the comparison
            // by the same factor, so no square root is needed.
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

// Entry of a ray (from outside) into a sphere, or a negative value.
float RaySphere(Vec3 o, Vec3 d, Vec3 c, float r) {
    Vec3 m = o - c;
    float b = m.Dot(d);
    float cc = m.Dot(m) - r * r;
    // Outside the sphere and heading away from it.
    if (cc > 0 && b > 0) return -1;
    float disc = b * b - cc;
    if (disc < 0) return -1;
    // The nearer root; an origin inside gives a negative one, raised to 0. From z = -5 towards a
    // unit sphere at the origin, b = -5, cc = 24 and disc = 1, so the entry is at 4.
    return std::max(0.0f, -b - std::sqrt(disc));
}

// Entry of a ray (unit `d`, from outside) into the capsule around segment a-b, within
// `length`; kInf when it misses.
float RayCapsule(Vec3 o, Vec3 d, float length, Vec3 a, Vec3 b, float r) {
    float best = kInf;
    for (Vec3 end : {a, b}) {
        float t = RaySphere(o, d, end, r);
        if (t >= 0 && t <= length) best = std::min(best, t);
        // A sphere's two ends are the same point, so one test is enough.
        if (a == b) break;
    }
    Vec3 ab = b - a;
    float dd = ab.Dot(ab);
    if (dd > 1e-12f) {
        Vec3 m = o - a;
        float md = m.Dot(ab), nd = d.Dot(ab);
        float A = dd - nd * nd;  // dd |d|^2 - (d.ab)^2 with |d| = 1
        // A ray along the capsule's axis has A near 0. It can only come in through a cap, which
        // the loop above has tested.
        if (A > 1e-9f * dd) {
            float B = dd * m.Dot(d) - nd * md;
            float C = dd * (m.Dot(m) - r * r) - md * md;
            float disc = B * B - A * C;
            if (disc >= 0) {
                float t = (-B - std::sqrt(disc)) / A;
                // Position of the hit along the segment, scaled so that 0 is a and dd is b.
                // Outside that range the endless cylinder was hit beyond the capsule, where only
                // the caps count.
                float along = md + t * nd;
                if (t >= 0 && t <= length && along >= 0 && along <= dd) best = std::min(best, t);
            }
        }
    }
    return best;
}

// Ray against the box grown by `r` on every side; the entry distance (0 when the origin
// is already inside the grown box) and the axis it came through (-1 for none).
bool RayGrownBox(Vec3 o, Vec3 d, Vec3 h, float r, float length, float& tEntry, int& axis,
                 float& sign) {
    float tmin = 0, tmax = length;
    axis = -1;
    sign = 0;
    for (int i = 0; i < 3; ++i) {
        float oi = Get(o, i), di = Get(d, i), hi = Get(h, i) + r;
        if (std::fabs(di) < 1e-12f) {
            if (oi < -hi || oi > hi) return false;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        // Moving in the positive direction enters through the face at -hi, whose normal is
        // negative; swapped distances mean the opposite face.
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // An axis is recorded only if its face lies ahead of the start, so from inside the grown
        // box `axis` stays -1.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    tEntry = tmin;
    return true;
}

// First contact of a sphere of radius r moving along a ray with a box (box-local; the
// box grown by r has rounded edges and corners: Ericson 5.5.7).
bool SweepBoxLocal(Vec3 o, Vec3 d, float length, Vec3 h, float r, SweepHit& hit) {
    float t;
    int axis;
    float sign;
    if (!RayGrownBox(o, d, h, r, length, t, axis, sign)) return false;
    Vec3 p = o + d * t;
    // One bit for each axis on which the entry point lies beyond the real box. With h = (1, 1, 1)
    // and r = 0.5, p = (-1.5, 1.2, 0) sets bit 0 in below and bit 1 in above: count is 2, an edge
    // region.
    int below = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        if (Get(p, i) < -Get(h, i)) below |= 1 << i;
        if (Get(p, i) > Get(h, i)) above |= 1 << i;
    }
    const int outside = below | above;
    const int count = (outside & 1) + ((outside >> 1) & 1) + ((outside >> 2) & 1);
    // Over a face the grown box is exact, and with almost no radius there is nothing to round.
    if (r <= 1e-6f || count <= 1) {
        if (axis < 0) return false;  // starts inside: casts leave what they start in
        Vec3 n;
        Set(n, axis, sign);
        hit.distance = t;
        hit.normal = n;
        // p is the centre of the moving sphere; the face is r behind it.
        hit.point = p - n * r;
        return true;
    }
    // An edge or a corner region: the rounded part is a capsule along each edge there.
    Vec3 corner;
    // An axis that is not outside gets -h here for now; in an edge region it is the axis the loop
    // stretches to the full edge.
    for (int i = 0; i < 3; ++i) Set(corner, i, (above >> i & 1) ? Get(h, i) : -Get(h, i));
    float best = kInf;
    Vec3 bestA, bestB;
    // A corner region tries all three edges that meet at the corner, since the path may pass the
    // corner and touch any of them first.
    for (int i = 0; i < 3; ++i) {
        // For an edge region the edge runs along the one axis that is not outside.
        if (count == 2 && (outside >> i & 1)) continue;
        Vec3 a = corner, b = corner;
        Set(a, i, -Get(h, i));
        Set(b, i, Get(h, i));
        float te = RayCapsule(o, d, length, a, b, r);
        if (te < best) {
            best = te;
            bestA = a;
            bestB = b;
        }
    }
    // The path cut the square rim of the grown box but touched none of the rounded edges.
    if (best == kInf) return false;
    Vec3 centre = o + d * best;
    Vec3 onEdge = ClosestOnSegment(centre, bestA, bestB);
    hit.distance = best;
    // Only reached with r above 1e-6, so the centre stands off the edge and the difference has a
    // direction.
    hit.normal = (centre - onEdge).Normalized();
    hit.point = onEdge;
    return true;
}

}  // namespace

Pose Pose::Of(const Transform& transform) {
    Pose pose{transform.localPosition, transform.localRotation, transform.localScale};
    for (const GameObject* p = transform.gameObject().parent(); p; p = p->parent()) {
        const Transform& t = p->transform;
        // Scale, then rotate, then translate, one parent at a time. A child at (1, 0, 0) under an
        // unrotated parent at (5, 0, 0) with scale 2 ends at (7, 0, 0).
        pose.position = t.localRotation.Rotate(pose.position.Scale(t.localScale)) + t.localPosition;
        // The parent's rotation goes on the left, as it applies after the child's own.
        pose.rotation = t.localRotation * pose.rotation;
        pose.scale = pose.scale.Scale(t.localScale);
    }
    return pose;
}

WorldShape WorldShape::Sphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind_ = Kind::Sphere;
    s.center_ = s.a_ = s.b_ = center;
    s.radius_ = radius;
    return s;
}

WorldShape WorldShape::Capsule(Vec3 center, Quat rotation, float radius, float halfSegment) {
    WorldShape s;
    s.kind_ = Kind::Capsule;
    s.center_ = center;
    s.rotation_ = rotation;
    s.radius_ = radius;
    s.halfSegment_ = halfSegment;
    // The segment spans only the cap centres: halfSegment 1 with radius 0.5 makes a capsule 3 long
    // from tip to tip.
    Vec3 axis = rotation.Rotate({0, 1, 0}) * halfSegment;
    s.a_ = center - axis;
    s.b_ = center + axis;
    return s;
}

WorldShape WorldShape::Box(Vec3 center, Quat rotation, Vec3 halfExtents) {
    WorldShape s;
    s.kind_ = Kind::Box;
    s.center_ = s.a_ = s.b_ = center;
    s.rotation_ = rotation;
    s.halfExtents_ = halfExtents;
    return s;
}

bool WorldShape::SameDimensions(const WorldShape& o) const {
    // The factories leave the dimensions a kind does not use at their defaults, so comparing them
    // all suits every kind.
    return kind_ == o.kind_ && radius_ == o.radius_ && halfSegment_ == o.halfSegment_ &&
           halfExtents_ == o.halfExtents_;
}

bool WorldShape::operator==(const WorldShape& o) const {
    // a_ and b_ follow from the values compared here and need no test of their own.
    return SameDimensions(o) && center_ == o.center_ && rotation_ == o.rotation_;
}

void WorldShape::Bounds(Vec3& min, Vec3& max) const {
    if (kind_ == Kind::Box) {
        Vec3 ux = rotation_.Rotate({halfExtents_.x, 0, 0});
        Vec3 uy = rotation_.Rotate({0, halfExtents_.y, 0});
        Vec3 uz = rotation_.Rotate({0, 0, halfExtents_.z});
        // On each world axis the box reaches as far as its three turned half edges together. Half
        // extents (1, 1, 1) turned 45 degrees about y reach about 1.41 on x and z, and still 1 on
        // y.
        Vec3 e{std::fabs(ux.x) + std::fabs(uy.x) + std::fabs(uz.x),
               std::fabs(ux.y) + std::fabs(uy.y) + std::fabs(uz.y),
               std::fabs(ux.z) + std::fabs(uy.z) + std::fabs(uz.z)};
        min = center_ - e;
        max = center_ + e;
        return;
    }
    Vec3 r{radius_, radius_, radius_};
    min = Vec3{std::min(a_.x, b_.x), std::min(a_.y, b_.y), std::min(a_.z, b_.z)} - r;
    max = Vec3{std::max(a_.x, b_.x), std::max(a_.y, b_.y), std::max(a_.z, b_.z)} + r;
}

bool WorldShape::Overlaps(const WorldShape& o) const {
    const bool boxA = kind_ == Kind::Box, boxB = o.kind_ == Kind::Box;
    if (boxA && boxB) {
        return BoxesOverlap(center_, rotation_, halfExtents_, o.center_, o.rotation_,
                            o.halfExtents_);
    }
    if (!boxA && !boxB) {
        float r = radius_ + o.radius_;
        return SqDistSegmentSegment(a_, b_, o.a_, o.b_) <= r * r;
    }
    // One box and one round shape are left; sorting them out here makes the result independent of
    // which side the call was made on.
    const WorldShape& box = boxA ? *this : o;
    const WorldShape& round = boxA ? o : *this;
    Quat inv = box.rotation_.Inverse();
    Vec3 p0 = inv.Rotate(round.a_ - box.center_), p1 = inv.Rotate(round.b_ - box.center_);
    return SqDistSegmentBox(p0, p1, box.halfExtents_) <= round.radius_ * round.radius_;
}

bool WorldShape::Contains(Vec3 point, float margin) const {
    if (kind_ == Kind::Box) {
        Vec3 local = rotation_.Inverse().Rotate(point - center_);
        // Growing by a distance rounds the edges and corners, matching the shape that Sweep tests.
        // Squaring drops the sign, so a box needs a margin of 0 or more.
        return SqDistPointBox(local, halfExtents_) <= margin * margin;
    }
    float r = radius_ + margin;
    return SqDistPointSegment(point, a_, b_) <= r * r;
}

bool WorldShape::Sweep(Vec3 from, Vec3 dir, float length, float sweepRadius, SweepHit& hit) const {
    // The ray helpers expect a start outside and could report an entry at 0 without this. A start
    // in the square rim of the grown box, yet outside its rounded edges, passes here and is
    // settled in SweepBoxLocal.
    if (Contains(from, sweepRadius)) return false;
    if (kind_ == Kind::Box) {
        Quat inv = rotation_.Inverse();
        SweepHit local;
        if (!SweepBoxLocal(inv.Rotate(from - center_), inv.Rotate(dir), length, halfExtents_,
                           sweepRadius, local)) {
            return false;
        }
        // Rotation keeps lengths, so the distance holds as it is; the point needs turning and
        // shifting, the normal only turning.
        hit.distance = local.distance;
        hit.point = center_ + rotation_.Rotate(local.point);
        hit.normal = rotation_.Rotate(local.normal);
        return true;
    }
    // Growing the shape by sweepRadius lets the moving sphere be treated as a point.
    float t = RayCapsule(from, dir, length, a_, b_, radius_ + sweepRadius);
    if (t == kInf) return false;
    Vec3 centre = from + dir * t;
    Vec3 axisPoint = ClosestOnSegment(centre, a_, b_);
    hit.distance = t;
    hit.normal = (centre - axisPoint).Normalized();
    // Uses the shape's own radius, not the grown one, to land on its surface. A sphere of radius 1
    // at the origin, swept from z = -5 with sweepRadius 0.5, is met at distance 3.5 with the
    // centre at z = -1.5 and the point at z = -1.
    hit.point = axisPoint + hit.normal * radius_;
    return true;
}

}  // namespace kw
