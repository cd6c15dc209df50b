/*
 * Builds a navmesh with Recast from the enabled surfaces and obstacles, and moves the agents over
 * it with a Detour crowd. A build runs GatherGeometry, Rasterise and BuildNavMesh, each feeding
 * the next. Adding or removing a surface or obstacle only marks the mesh dirty; the next fixed
 * step, or a call that needs the mesh, rebuilds it. Agents wait in `joining` until Join seats them
 * in a crowd slot. Around each crowd update, ApplyParams pushes changed settings in and Track
 * copies position, velocity and progress out. The crowd and the query point into the navmesh, so
 * the crowd must be dropped before the mesh is replaced.
 */
#include "host/nav/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "host/core/Time.h"
#include "host/nav/NavAgent.h"
#include "host/nav/NavObstacle.h"
#include "host/nav/NavSurface.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

// Set on walkable polygons by BuildNavMesh and demanded by the query filter; the two must agree or
// no query finds ground.
constexpr unsigned short kWalkableFlag = 1;
// Size of the query's node pool. A search that runs out of nodes yields a partial path, which
// CalculatePath refuses.
constexpr int kQueryNodes = 2048;
constexpr int kMinCrowdCapacity = 64;
// Smallest arrival distance: with a stoppingDistance of 0 an agent might otherwise never count as
// arrived.
constexpr float kArriveEpsilon = 0.05f;
constexpr float kPi = 3.14159265358979f;

// Recast and Detour objects must go back through their own free functions, as their memory comes
// from the libraries' allocators, not from plain new. The overload is picked by pointer type.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T>
using Owned = std::unique_ptr<T, RecastDeleter>;

Vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

float Dist(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Convex hull of points on the ground plane (Andrew's monotone chain); counter-clockwise.
std::vector<std::pair<float, float>> Hull(std::vector<std::pair<float, float>> p) {
    std::sort(p.begin(), p.end());
    // The top and bottom corners of an upright box fall on the same ground points, so eight points
    // can shrink to four here.
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    // Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. The loops below drop a point
    // at 0 or less, which also removes points in the middle of a straight edge.
    auto cross = [](const auto& o, const auto& a, const auto& b) {
        return (a.first - o.first) * (b.second - o.second) -
               (a.second - o.second) * (b.first - o.first);
    };
    // Room for both passes before the repeated points are cut off.
    std::vector<std::pair<float, float>> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The second pass goes back for the upper side. t marks where the lower side ends, so that the
    // inner loop cannot pop points of the finished half.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The last point repeats the first. Points all on one line come out as two, which
    // GatherGeometry takes for no footprint.
    h.resize(k - 1);
    return h;
}

// The states in which Detour has taken a target but has no finished path to it yet.
bool Pending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float YawOf(Quat q) {
    const Vec3 f = q.Rotate({0, 0, 1});
    // Degrees from +z towards +x: facing +z is 0, facing +x is 90. Track computes the wanted
    // heading the same way, so the two can be subtracted.
    return std::atan2(f.x, f.z) * 180.0f / kPi;
}

// Whether two settings steer agents alike (avoidance levels are handed over at each update).
bool SameSteering(const CrowdSettings& a, const CrowdSettings& b) {
    // neighbourCell, avoidanceRelativeSpeed and updateEvery are left out because they are not part
    // of an agent's crowd parameters; EnsureCrowd, StepCrowd and FixedStep read them directly.
    return a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange &&
           a.optimizeVisibility == b.optimizeVisibility &&
           a.optimizeTopology == b.optimizeTopology && a.anticipateTurns == b.anticipateTurns &&
           a.separationWeight == b.separationWeight && a.forceQuality == b.forceQuality;
}

}  // namespace

// The zeros switch features off: without neighbourCell the grid is sized by the widest agent's
// radius alone, and without avoidanceRelativeSpeed no agent skips avoidance. forceQuality
// overrides what each agent asks for. Fields not set here keep their defaults.
CrowdSettings CrowdSettings::Untuned() {
    CrowdSettings s;
    s.collisionQueryRange = 12.0f;
    s.pathOptimizationRange = 30.0f;
    s.optimizeVisibility = true;
    s.optimizeTopology = true;
    s.anticipateTurns = true;
    s.separationWeight = 2.0f;
    s.neighbourCell = 0;
    s.avoidanceRelativeSpeed = 0;
    s.forceQuality = static_cast<int>(AvoidanceQuality::High);
    return s;
}

struct NavigationWorld::Impl {
    std::vector<NavSurface*> surfaces;
    std::vector<NavObstacle*> obstacles;
    // Enabled agents not yet in the crowd (just enabled, or waiting for a navmesh).
    std::vector<NavAgent*> joining;
    // Crowd slot -> agent.
    std::vector<NavAgent*> slots;
    // Number of non-null entries in `slots`; must change together with them, since EnsureCrowd
    // sizes the crowd from it.
    int inCrowd = 0;

    // Declared before the query and the crowd, which hold pointers to it: members are destroyed in
    // reverse order, so the navmesh goes last.
    Owned<dtNavMesh> navMesh;
    Owned<dtNavMeshQuery> query;
    Owned<dtCrowd> crowd;
    dtQueryFilter filter;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    int polygons = 0;
    double buildMs = 0;
    // True from the start, so the first use builds the mesh.
    bool dirty = true;
    int crowdCapacity = 0;
    float crowdRadius = 0;  // the widest agent's
    float gridRadius = 0;   // what the crowd was made with (it sizes the neighbour grid)
    uint64_t fixedSteps = 0;
    // Velocities carried over while agents rejoin a rebuilt crowd.
    std::vector<std::pair<NavAgent*, Vec3>> carried;
    // The settings the seated agents were given.
    CrowdSettings applied;
    // x and z of every slot's velocity after the last update (two floats a slot).
    std::vector<float> groundVelocity;

    bool Build(const NavMeshSettings& s);
    // False also when there is no navmesh, so callers need no check of their own; `out` is written
    // only on success.
    bool Nearest(Vec3 p, const float* halfExtents, dtPolyRef& ref, Vec3& out) const;
    bool NearestAnywhere(Vec3 p, dtPolyRef& ref, Vec3& out) const;
    void KeepOffWalls(dtPolyRef& ref, Vec3& p, Vec3 target, float radius) const;
    bool Target(Vec3 p, float radius, dtPolyRef& ref, Vec3& out) const;
    void DropCrowd();
    void EnsureCrowd(const std::vector<NavAgent*>& more, const CrowdSettings& s);
    void Join(const CrowdSettings& s);
    void FillParams(const NavAgent& a, const CrowdSettings& s, dtCrowdAgentParams& p) const;
    void ApplyAvoidance(const CrowdSettings& s);
    void Track(NavAgent& a, const dtCrowdAgent& ag, float dt);
};

namespace {

// The scene's walkable ground and obstacles, as the voxelisation reads them.
struct NavInput {
    std::vector<float> verts;  // x, y, z of every ground corner
    std::vector<int> tris;     // three indices into verts for each ground triangle
    // One obstacle's ground footprint: a convex polygon and the heights it blocks.
    struct Footprint {
        std::vector<float> poly;  // x, y, z of each corner, counter-clockwise
        float bottom = 0;         // lowest blocked height
        float top = 0;            // highest blocked height
    };
    std::vector<Footprint> obstacles;
};

// The voxelised ground: the grid it was cut on, its walkable spans and their outlines.
struct NavVoxels {
    rcConfig cfg{};                     // cell sizes, bounds and agent limits in voxels
    Owned<rcCompactHeightfield> field;  // walkable spans, obstacles carved, split in regions
    Owned<rcContourSet> contours;       // each region's outline
};

// A built navmesh ready for queries, and what the system keeps to know it.
struct NavMeshBuilt {
    Owned<dtNavMesh> navMesh;     // the polygons agents walk
    Owned<dtNavMeshQuery> query;  // nearest points and paths on them
    float bmin[3] = {0, 0, 0};    // lowest corner of the polygons' bounds
    float bmax[3] = {0, 0, 0};    // highest corner
    int polygons = 0;             // polygon count
};

// Gathers the ground of every surface and the footprint of every obstacle; false if no ground.
bool GatherGeometry(const std::vector<NavSurface*>& surfaces,
                    const std::vector<NavObstacle*>& obstacles, const NavMeshSettings& s,
                    NavInput& in) {
    for (NavSurface* surface : surfaces) {
        Vec3 c[4];
        surface->WorldCorners(c);
        // Index of this surface's first corner. The second surface starts at 4, so its triangles
        // are 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(in.verts.size() / 3);
        // Recast lifts its detail mesh one voxel above what it rasterised: lower the ground
        // by as much, so the navmesh lies on it.
        for (const Vec3& v : c) in.verts.insert(in.verts.end(), {v.x, v.y - s.cellHeight, v.z});
        in.tris.insert(in.tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Obstacles alone make no navmesh, so they are not even read without ground.
    if (in.tris.empty()) return false;
    for (NavObstacle* obstacle : obstacles) {
        Vec3 c[8];
        obstacle->WorldCorners(c);
        std::vector<std::pair<float, float>> ground;
        float ymin = c[0].y, ymax = c[0].y;
        for (const Vec3& v : c) {
            ground.emplace_back(v.x, v.z);
            ymin = std::min(ymin, v.y);
            ymax = std::max(ymax, v.y);
        }
        const auto hull = Hull(std::move(ground));
        // A box with no area seen from above, such as one scaled flat, blocks nothing.
        if (hull.size() < 3) continue;
        NavInput::Footprint f;
        // The height given here does not matter: Recast tests the polygon in x and z and takes the
        // height range from bottom and top.
        for (const auto& [x, z] : hull) f.poly.insert(f.poly.end(), {x, ymin, z});
        // Ground blocked by the box: from an agent height below its bottom up to its top.
        f.bottom = ymin - s.agentHeight;
        // For an agent 2 m high, a box from 3 to 5 blocks ground from 1 to 5. Ground at 0 keeps 3
        // m of headroom and stays walkable under it.
        f.top = ymax;
        in.obstacles.push_back(std::move(f));
    }
    return true;
}

// Voxelises the ground, carves the obstacles and outlines the walkable regions.
bool Rasterise(rcContext& ctx, const NavMeshSettings& s, const NavInput& in, NavVoxels& out) {
    const int nv = static_cast<int>(in.verts.size() / 3);
    const int nt = static_cast<int>(in.tris.size() / 3);
    rcConfig& cfg = out.cfg;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Limits become whole voxels, each rounded to the strict side: height and radius up, climb
    // down. With ch = 0.25, a climb of 0.6 gives 2 voxels, not 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    // The small subtraction absorbs float noise: a quotient of 3.00001 stays 3 cells instead of
    // widening every wall and hole by a fourth.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    // 12 world units expressed in cells; with cells of 0.25 that is 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells, so their real size changes with cellSize. Isolated regions under 64
    // cells are dropped, and regions under 400 are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit for a polygon; dtCreateNavMeshData refuses a larger value.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // Bounds come from the ground alone, so an obstacle reaching beyond it does not enlarge the
    // grid.
    rcCalcBounds(in.verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmin[1] -= 1.0f;  // room below flat ground, so its spans are not clamped away
    cfg.bmax[1] += s.agentHeight + 1.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return false;
    }
    // Zero is Recast's unwalkable area. The marking call changes only triangles within the slope
    // limit; steeper ones are still rasterised, as solid that cannot be walked on.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nv, in.tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nv, in.tris.data(), areas.data(), nt, *solid,
                              cfg.walkableClimb)) {
        return false;
    }
    // This filter makes low steps walkable again, while the next two take ledges and low passages
    // away. Run after them, it could bring back spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    out.field.reset(rcAllocCompactHeightfield());
    rcCompactHeightfield* chf = out.field.get();
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return false;
    }
    // The compact field holds all that is needed from here on, so the larger structure is freed
    // before the remaining work.
    solid.reset();
    // Obstacles are carved as areas, not rasterised: a closed box mesh voxelises as a hollow
    // shell whose floor inside would stay walkable. Marked before erosion, so the erosion
    // widens each hole by the agent radius.
    for (const NavInput::Footprint& f : in.obstacles) {
        rcMarkConvexPolyArea(&ctx, f.poly.data(), static_cast<int>(f.poly.size() / 3), f.bottom,
                             f.top, RC_NULL_AREA, *chf);
    }
    // Shrinks the ground from every border by the agent radius, so an agent's centre may go
    // anywhere on the mesh. This must come before the regions, which are cut from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    // The regions grow along the distance field built just above, so the two calls cannot change
    // places. The border size is 0 because the whole scene is a single tile.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    out.contours.reset(rcAllocContourSet());
    // Only edges along walls are split at maxEdgeLen; borders shared by two regions stay whole.
    return out.contours && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                           *out.contours, RC_CONTOUR_TESS_WALL_EDGES);
}

// Makes the polygons and their detail, then Detour's navmesh and a query on it.
bool BuildNavMesh(rcContext& ctx, const NavMeshSettings& s, const NavVoxels& voxels,
                  NavMeshBuilt& out) {
    const rcConfig& cfg = voxels.cfg;
    Owned<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *voxels.contours, cfg.maxVertsPerPoly, *mesh)) {
        return false;
    }
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *voxels.field, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return false;
    }
    // Happens when carving and erosion leave nothing. It counts as a failed build, so that a
    // present navmesh has at least one polygon.
    if (mesh->npolys == 0) return false;
    for (int i = 0; i < mesh->npolys; ++i) {
        // Recast leaves the flags for the caller to fill. A polygon with flag 0 does not pass the
        // query filter.
        mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the voxel counts of the same name in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Lets box queries such as findNearestPoly skip most polygons instead of testing them one by
    // one.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return false;
    Owned<dtNavMesh> nav(dtAllocNavMesh());
    // The flag gives `data` to the navmesh, which frees it when it goes. After a successful init
    // it must not be freed here, not even if the query below fails.
    if (!nav || dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // A navmesh that failed to take the data does not free it.
        nav.reset();
        dtFree(data);
        return false;
    }
    Owned<dtNavMeshQuery> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(nav.get(), kQueryNodes))) return false;
    // Moving the owner leaves the navmesh at the same address, so the query's pointer to it stays
    // valid.
    out.navMesh = std::move(nav);
    out.query = std::move(q);
    rcVcopy(out.bmin, mesh->bmin);
    rcVcopy(out.bmax, mesh->bmax);
    out.polygons = mesh->npolys;
    return true;
}

}  // namespace

// Must run with no crowd alive, since the crowd points to the navmesh thrown away here. The old
// mesh goes first, so a failed build leaves none rather than one that no longer matches the scene.
bool NavigationWorld::Impl::Build(const NavMeshSettings& s) {
    navMesh.reset();
    query.reset();
    polygons = 0;
    NavInput in;
    if (!GatherGeometry(surfaces, obstacles, s, in)) return false;
    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    NavVoxels voxels;
    if (!Rasterise(ctx, s, in, voxels)) return false;
    NavMeshBuilt built;
    if (!BuildNavMesh(ctx, s, voxels, built)) return false;
    // The members are filled only after every stage has succeeded.
    navMesh = std::move(built.navMesh);
    query = std::move(built.query);
    rcVcopy(bmin, built.bmin);
    rcVcopy(bmax, built.bmax);
    polygons = built.polygons;
    return true;
}

bool NavigationWorld::Impl::Nearest(Vec3 p, const float* halfExtents, dtPolyRef& ref,
                                    Vec3& out) const {
    if (!query) return false;
    const float pos[3] = {p.x, p.y, p.z};
    float nearest[3];
    ref = 0;
    // Detour reports success with a zero ref when the box touches no polygon, so the status alone
    // is not enough.
    if (dtStatusFailed(query->findNearestPoly(pos, halfExtents, &filter, &ref, nearest)) || !ref) {
        return false;
    }
    out = ToVec(nearest);
    return true;
}

bool NavigationWorld::Impl::NearestAnywhere(Vec3 p, dtPolyRef& ref, Vec3& out) const {
    // Half extents of a small box that settles the usual case cheaply. Otherwise the second box
    // must reach the far side of the mesh: for a mesh from x = 0 to 60 and a point at 100, the
    // half extent is 101 and the box spans -1 to 201.
    const float close[3] = {2, 4, 2};
    if (Nearest(p, close, ref, out)) return true;
    // Far off the mesh: a box reaching the whole mesh from the point.
    const float far[3] = {std::max(std::fabs(p.x - bmin[0]), std::fabs(p.x - bmax[0])) + 1,
                          std::max(std::fabs(p.y - bmin[1]), std::fabs(p.y - bmax[1])) + 1,
                          std::max(std::fabs(p.z - bmin[2]), std::fabs(p.z - bmax[2])) + 1};
    return Nearest(p, far, ref, out);
}

// Crowd agents steer a radius clear of the navmesh edge, so a destination on the edge
// (where the nearest point of an off-mesh target lies) would never be reached: move it in.
void NavigationWorld::Impl::KeepOffWalls(dtPolyRef& ref, Vec3& p, Vec3 target, float radius) const {
    // Moving away from one wall can bring the point close to another, as in a corner, so the test
    // is repeated. After four moves the last point found is kept, even if it is still near a wall.
    for (int i = 0; i < 4; ++i) {
        const float pos[3] = {p.x, p.y, p.z};
        float dist = 0, hit[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
        if (dtStatusFailed(
                query->findDistanceToWall(ref, pos, radius, &filter, &dist, hit, normal))) {
            return;
        }
        // With a radius of 0.4, a distance of 0.392 is clear enough. The move below aims 0.02 past
        // the radius, so a point 0.1 from the wall moves 0.32 and passes the next check.
        if (dist >= radius * 0.98f) return;
        Vec3 away{normal[0], 0, normal[2]};
        // Close to the edge the normal comes from dividing by almost nothing and may be NaN or
        // infinite. A short result means that the wall normal was mostly vertical.
        if (dist < 1e-3f || !std::isfinite(away.x) || !std::isfinite(away.z) ||
            away.Length() < 0.5f) {
            // On the edge itself, where the nearest point of an off-mesh target lies: away
            // from the target is straight in.
            away = Vec3{p.x - target.x, 0, p.z - target.z}.Normalized();
            // The target lies straight above or below the point, so no direction leads in; the
            // point stays where it is.
            if (away.Length() < 0.5f) return;
        }
        const float ext[3] = {radius, 2, radius};
        dtPolyRef moved = 0;
        Vec3 at;
        // The moved point is put back on the mesh. If nothing is near it, the last good point and
        // its ref stay as they are.
        if (!Nearest(p + away * (radius - dist + 0.02f), ext, moved, at)) return;
        ref = moved;
        p = at;
    }
}

bool NavigationWorld::Impl::Target(Vec3 p, float radius, dtPolyRef& ref, Vec3& out) const {
    if (!NearestAnywhere(p, ref, out)) return false;
    // Takes the original p as well, because from the edge itself it shows which side is outside
    // the mesh.
    KeepOffWalls(ref, out, p, radius);
    return true;
}

void NavigationWorld::Impl::DropCrowd() {
    if (!crowd) return;
    for (size_t i = 0; i < slots.size(); ++i) {
        NavAgent* a = slots[i];
        if (!a) continue;
        // Read before the crowd is freed; Join gives the velocity back, so a rebuild does not stop
        // agents that are walking.
        carried.emplace_back(a, ToVec(crowd->getAgent(static_cast<int>(i))->vel));
        a->crowdIndex_ = -1;
        joining.push_back(a);
    }
    slots.clear();
    inCrowd = 0;
    crowd.reset();
    crowdCapacity = 0;
}

void NavigationWorld::Impl::EnsureCrowd(const std::vector<NavAgent*>& more,
                                        const CrowdSettings& s) {
    // Starts from the current value, so the radius only grows, even when the widest agent has
    // left.
    float radius = crowdRadius;
    for (NavAgent* a : more) radius = std::max(radius, a->radius);
    // Detour's grid cells are three times the radius it is given.
    const float grid = std::max(radius, s.neighbourCell * s.collisionQueryRange * radius / 3.0f);
    // Counted before DropCrowd, which sets inCrowd to 0.
    const int needed = inCrowd + static_cast<int>(more.size());
    if (crowd && needed <= crowdCapacity && radius <= crowdRadius && grid == gridRadius) return;
    // A crowd cannot grow: make a bigger one and seat everybody again.
    DropCrowd();
    // Doubles from 64, so 100 agents get 128 slots and the crowd is not remade for each newcomer.
    int capacity = kMinCrowdCapacity;
    while (capacity < needed) capacity *= 2;
    Owned<dtCrowd> c(dtAllocCrowd());
    if (!c || !c->init(capacity, grid, navMesh.get())) {
        log::Error("navigation: could not make the crowd");
        return;
    }
    crowd = std::move(c);
    crowdCapacity = capacity;
    crowdRadius = radius;
    gridRadius = grid;
    slots.assign(static_cast<size_t>(capacity), nullptr);
}

void NavigationWorld::Impl::ApplyAvoidance(const CrowdSettings& s) {
    // Sets 0 to 3 serve the qualities Low to High; FillParams maps them. None needs no set.
    for (int i = 0; i < 4; ++i) {
        const AvoidanceSettings& a = s.avoidance[i];
        dtObstacleAvoidanceParams p{};
        p.velBias = a.velBias;
        p.weightDesVel = a.weightDesVel;
        p.weightCurVel = a.weightCurVel;
        p.weightSide = a.weightSide;
        p.weightToi = a.weightToi;
        p.horizTime = a.horizTime;
        p.gridSize = 33;
        // Clamped before the cast, as a value of 256 would wrap to 0 in an unsigned char.
        p.adaptiveDivs = static_cast<unsigned char>(std::clamp(a.adaptiveDivs, 1, 32));
        p.adaptiveRings = static_cast<unsigned char>(std::clamp(a.adaptiveRings, 1, 4));
        p.adaptiveDepth = static_cast<unsigned char>(std::clamp(a.adaptiveDepth, 1, 8));
        crowd->setObstacleAvoidanceParams(i, &p);
    }
}

void NavigationWorld::Impl::FillParams(const NavAgent& a, const CrowdSettings& s,
                                       dtCrowdAgentParams& p) const {
    p = dtCrowdAgentParams{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    // A top speed of 0 makes a stopped agent brake while the crowd keeps its target and path, so
    // Resume needs no new search.
    p.maxSpeed = a.stopped_ ? 0.0f : a.speed;
    // Ranges are given in radii: an agent of radius 0.4 with a setting of 12 looks 4.8 around
    // itself.
    p.collisionQueryRange = a.radius * s.collisionQueryRange;
    p.pathOptimizationRange = a.radius * s.pathOptimizationRange;
    p.separationWeight = s.separationWeight;
    // A forceQuality of 0 leaves the choice to the agent.
    const int quality = s.forceQuality ? s.forceQuality : static_cast<int>(a.avoidance);
    unsigned char flags = 0;
    if (s.anticipateTurns) flags |= DT_CROWD_ANTICIPATE_TURNS;
    if (quality > 0) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (s.separationWeight > 0) flags |= DT_CROWD_SEPARATION;
    if (s.optimizeVisibility) flags |= DT_CROWD_OPTIMIZE_VIS;
    if (s.optimizeTopology) flags |= DT_CROWD_OPTIMIZE_TOPO;
    p.updateFlags = flags;
    // Quality 1 to 4 becomes set 0 to 3. Quality 0 also lands on set 0, but without the avoidance
    // flag it is not used.
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(quality, 1, 4) - 1);
    p.queryFilterType = 0;
}

void NavigationWorld::Impl::Join(const CrowdSettings& s) {
    if (joining.empty() || !navMesh) return;
    std::vector<NavAgent*> list;
    // Emptied first, so that agents that find no place can be put back into `joining` while the
    // list is walked.
    list.swap(joining);
    EnsureCrowd(list, s);
    if (!crowd) {
        joining.swap(list);
        return;
    }
    // EnsureCrowd may have sent the seated agents back to wait with the newcomers.
    list.insert(list.end(), joining.begin(), joining.end());
    joining.clear();
    // A new crowd has Detour's own avoidance sets, so ours go in before anyone is seated.
    ApplyAvoidance(s);
    for (NavAgent* a : list) {
        dtPolyRef ref = 0;
        Vec3 at;
        if (!NearestAnywhere(a->transform().Position(), ref, at)) {
            joining.push_back(a);  // nowhere to stand: wait for a navmesh that reaches it
            continue;
        }
        dtCrowdAgentParams p;
        FillParams(*a, s, p);
        const float pos[3] = {at.x, at.y, at.z};
        const int idx = crowd->addAgent(pos, &p);
        if (idx < 0) {
            joining.push_back(a);
            continue;
        }
        slots[static_cast<size_t>(idx)] = a;
        ++inCrowd;
        a->crowdIndex_ = idx;
        // The effective speed, 0 while stopped, is stored because ApplyParams compares against
        // that and not against the field.
        a->appliedSpeed_ = p.maxSpeed;
        a->appliedAcceleration_ = a->acceleration;
        a->appliedRadius_ = a->radius;
        a->appliedHeight_ = a->height;
        a->appliedAvoidance_ = a->avoidance;
        // The object moves onto the mesh at once, so it and the crowd agree before the first
        // update.
        a->transform().SetPosition(at);
        for (auto it = carried.begin(); it != carried.end(); ++it) {
            if (it->first != a) continue;
            dtCrowdAgent* ag = crowd->getEditableAgent(idx);
            const float v[3] = {it->second.x, it->second.y, it->second.z};
            // addAgent starts an agent at rest. Its current, new and desired velocities are all
            // set, so it carries on at the pace it had.
            dtVcopy(ag->vel, v);
            dtVcopy(ag->nvel, v);
            dtVcopy(ag->dvel, v);
            carried.erase(it);
            break;
        }
        // Polygon refs belong to one navmesh, so after a rebuild the destination is looked up
        // again. An agent that had arrived gets no target and stays put.
        if (a->hasDestination_ && !a->reached_) {
            dtPolyRef target = 0;
            Vec3 dest;
            if (Target(a->destination_, a->radius, target, dest)) {
                // May shift on a new mesh. requested_ is left alone, so SetDestination still
                // recognises the target it was given.
                a->destination_ = dest;
                const float d[3] = {dest.x, dest.y, dest.z};
                crowd->requestMoveTarget(idx, target, d);
                a->pathPending_ = true;
            }
        }
    }
    carried.clear();
}

void NavigationWorld::Impl::Track(NavAgent& a, const dtCrowdAgent& ag, float dt) {
    a.velocity_ = ToVec(ag.vel);
    Transform& t = a.transform();
    t.SetPosition(ToVec(ag.npos));
    const float vx = ag.vel[0], vz = ag.vel[2];
    // Below 0.1 m/s the direction is mostly noise, so the object keeps its heading instead of
    // twitching.
    if (vx * vx + vz * vz > 0.01f) {
        const float want = std::atan2(vx, vz) * 180.0f / kPi;
        float yaw = want;
        if (a.angularSpeed > 0) {
            const float have = YawOf(t.Rotation());
            // Gives the shorter way round: from 170 to -170 the raw difference is -340, which
            // becomes 20. At 720 degrees/s and a step of 0.02 s the turn is limited to 14.4, so
            // the yaw becomes 184.4.
            float diff = std::remainder(want - have, 360.0f);
            const float most = a.angularSpeed * dt;
            yaw = have + std::clamp(diff, -most, most);
        }
        t.SetRotation(Quat::AngleAxis(yaw, {0, 1, 0}));
    }
    // Without a target the crowd has no corners to measure, so an agent that has arrived reports
    // the straight distance.
    if (!a.hasDestination_ || a.reached_) {
        a.pathPending_ = false;
        a.remaining_ = a.hasDestination_ ? Vec3::Distance(ToVec(ag.npos), a.destination_) : 0;
        return;
    }
    a.pathPending_ = Pending(ag.targetState);
    // While the path is missing, pending or failed, the straight distance stands in and arrival is
    // not tested; it could otherwise arrive through a wall.
    if (a.pathPending_ || ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
        a.remaining_ = Vec3::Distance(ToVec(ag.npos), a.destination_);
        return;
    }
    float d = 0;
    const float* prev = ag.npos;
    bool end = false;
    // Adds up the way from the feet through the corners ahead. The crowd knows only the next few,
    // and the end flag tells whether the destination is among them.
    for (int i = 0; i < ag.ncorners; ++i) {
        d += Dist(prev, &ag.cornerVerts[i * 3]);
        prev = &ag.cornerVerts[i * 3];
        if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) end = true;
    }
    const float target[3] = {a.destination_.x, a.destination_.y, a.destination_.z};
    // For a path that goes on past the known corners the rest is taken as a straight line, so the
    // figure can be short but is corrected as corners come into view.
    if (!end) d += Dist(prev, target);
    a.remaining_ = d;
    if (d <= std::max(a.stoppingDistance, kArriveEpsilon)) {
        // hasDestination_ stays true, so asking for the same target again does not set the agent
        // walking. Clearing the crowd's target makes it brake.
        a.reached_ = true;
        crowd->resetMoveTarget(a.crowdIndex_);
    }
}

// ---- the system ----

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(kWalkableFlag);
    impl_->filter.setExcludeFlags(0);
}

// Objects go before the systems, so every agent has left by now.
NavigationWorld::~NavigationWorld() = default;

NavigationWorld& NavigationWorld::Get() {
    return World::Current().System<NavigationWorld>();
}

bool NavigationWorld::Rebuild() {
    Impl& m = *impl_;
    // Comes before Build, which frees the navmesh the crowd points to. The agents wait in
    // `joining` and are seated again below.
    m.DropCrowd();
    const auto t0 = std::chrono::steady_clock::now();
    const bool built = m.Build(meshSettings);
    m.buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Cleared after a failed build too. A scene without ground is then not rebuilt at every step,
    // but only once a surface or obstacle changes.
    m.dirty = false;
    if (built) {
        m.Join(crowdSettings);
    } else if (!m.surfaces.empty()) {
        log::Warning("navigation: the navmesh build found no walkable ground");
    }
    return built;
}

// Lets queries made before the first step, or right after a surface changed, see the current
// ground; such a call pays for the build.
bool NavigationWorld::EnsureNavMesh() {
    if (impl_->dirty) Rebuild();
    return impl_->navMesh != nullptr;
}

bool NavigationWorld::hasNavMesh() const {
    return impl_->navMesh != nullptr;
}
double NavigationWorld::lastBuildMs() const {
    return impl_->buildMs;
}
int NavigationWorld::polygonCount() const {
    return impl_->polygons;
}

int NavigationWorld::agentCount() const {
    // Counts the waiting agents too, so the number does not drop while there is no navmesh.
    return impl_->inCrowd + static_cast<int>(impl_->joining.size());
}

bool NavigationWorld::SamplePosition(Vec3 point, float maxDistance, Vec3& nearest) {
    if (!EnsureNavMesh()) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vec3 at;
    // Detour answers with the nearest point of any polygon the box touches, which may lie
    // outside the box.
    if (!impl_->Nearest(point, ext, ref, at) || Vec3::Distance(at, point) > maxDistance) {
        return false;
    }
    nearest = at;
    return true;
}

bool NavigationWorld::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    // Cleared first, so a failed call leaves an empty list and not the corners of an earlier path.
    corners.clear();
    if (!EnsureNavMesh()) return false;
    Impl& m = *impl_;
    dtPolyRef a = 0, b = 0;
    Vec3 pa, pb;
    // Both ends are moved onto the mesh, however far away, so the path may start and end elsewhere
    // than at the points given.
    if (!m.NearestAnywhere(from, a, pa) || !m.NearestAnywhere(to, b, pb)) return false;
    const float sa[3] = {pa.x, pa.y, pa.z}, sb[3] = {pb.x, pb.y, pb.z};
    constexpr int kMaxPolys = 256;
    dtPolyRef path[kMaxPolys];
    int n = 0;
    // When b cannot be reached, Detour still succeeds with a path to the closest polygon it got
    // to. Comparing the last polygon refuses such partial paths.
    if (dtStatusFailed(m.query->findPath(a, b, sa, sb, &m.filter, path, &n, kMaxPolys)) || !n ||
        path[n - 1] != b) {
        return false;
    }
    float straight[kMaxPolys * 3];
    int ns = 0;
    if (dtStatusFailed(m.query->findStraightPath(sa, sb, path, n, straight, nullptr, nullptr, &ns,
                                                 kMaxPolys))) {
        return false;
    }
    for (int i = 0; i < ns; ++i) corners.push_back(ToVec(&straight[i * 3]));
    return true;
}

void NavigationWorld::StepCrowd(float dt) {
    Impl& m = *impl_;
    if (!EnsureNavMesh()) return;
    // Newcomers are seated before the settings are pushed and the crowd moves, so they take part
    // in this update.
    m.Join(crowdSettings);
    if (!m.crowd) return;
    m.ApplyAvoidance(crowdSettings);
    const bool changed = !SameSteering(crowdSettings, m.applied);
    m.applied = crowdSettings;
    for (size_t i = 0; i < m.slots.size(); ++i) {
        NavAgent* a = m.slots[i];
        if (!a) continue;
        // No valid speed equals -1, so ApplyParams sees a difference and fills the parameters
        // anew.
        if (changed) a->appliedSpeed_ = -1;  // hand every agent the new settings
        // Also catches fields that game code changed directly. It may unseat an agent that grew
        // wider, but that only nulls its slot, so this loop goes on.
        ApplyParams(*a);
    }
    m.crowd->update(dt, nullptr);
    const float calm = crowdSettings.avoidanceRelativeSpeed;
    // Every slot's ground velocity side by side: the calm test below reads six neighbours
    // per agent, and in a big crowd their agents lie far apart in memory.
    m.groundVelocity.resize(m.slots.size() * 2);
    for (size_t i = 0; i < m.slots.size(); ++i) {
        const dtCrowdAgent* ag = m.crowd->getAgent(static_cast<int>(i));
        m.groundVelocity[2 * i] = ag->vel[0];
        m.groundVelocity[2 * i + 1] = ag->vel[2];
    }
    for (size_t i = 0; i < m.slots.size(); ++i) {
        NavAgent* a = m.slots[i];
        if (!a) continue;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(static_cast<int>(i));
        m.Track(*a, *ag, dt);
        const int quality = crowdSettings.forceQuality ? crowdSettings.forceQuality
                                                       : static_cast<int>(a->avoidance);
        // Without the calm test, or with quality None, the avoidance flag stays as FillParams set
        // it.
        if (calm <= 0 || quality == 0) continue;
        // Sampling velocities only pays where somebody closes in: an agent whose neighbours
        // all go its way skips it at the next update (collisions still keep them apart).
        bool avoid = false;
        for (int k = 0; k < ag->nneis && !avoid; ++k) {
            const float* other = &m.groundVelocity[2 * static_cast<size_t>(ag->neis[k].idx)];
            const float dx = ag->vel[0] - other[0], dz = ag->vel[2] - other[1];
            // Squared, to spare a root. With a limit of 0.5, a neighbour differing by 0.3 and 0.4
            // is exactly at it and still counts as calm.
            avoid = dx * dx + dz * dz > calm * calm;
        }
        if (avoid) {
            // Set again as soon as one neighbour closes in. The flag lasts until the next update
            // because ApplyParams rewrites the flags only when something changed.
            ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        } else {
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        }
    }
}

void NavigationWorld::FixedStep() {
    Impl& m = *impl_;
    if (m.dirty) Rebuild();
    const float dt = Time::FixedDeltaTime();
    // Zero or a negative setting means an update at every step.
    const int every = std::max(1, crowdSettings.updateEvery);
    // With updateEvery 3 and a step of 0.02 s, two steps coast and the third updates the crowd by
    // 0.06 s. Comparing with >= lets a lowered setting take effect at once.
    if (++m.fixedSteps >= static_cast<uint64_t>(every)) {
        m.fixedSteps = 0;
        StepCrowd(dt * static_cast<float>(every));
        return;
    }
    // Between crowd updates agents coast on their last velocity.
    for (NavAgent* a : m.slots) {
        // Moves only the object, not the crowd's agent. The next Track writes the crowd's own
        // position over it, so coasting errors do not add up.
        if (a) a->transform().Translate(a->velocity_ * dt);
    }
}

void NavigationWorld::SceneLoaded() {
    // Builds whether or not the mesh is dirty, so the work falls into loading and not into the
    // first step.
    Rebuild();
}

void NavigationWorld::OnObjectFreed(GameObject& object) {
    // The lists hold raw pointers, so none may outlive its object. A component that was already
    // taken out is ignored by the Remove methods.
    for (const auto& c : object.components()) {
        if (auto* a = dynamic_cast<NavAgent*>(c.get())) RemoveAgent(a);
        if (auto* s = dynamic_cast<NavSurface*>(c.get())) RemoveSurface(s);
        if (auto* o = dynamic_cast<NavObstacle*>(c.get())) RemoveObstacle(o);
    }
}

void NavigationWorld::AddSurface(NavSurface* surface) {
    impl_->surfaces.push_back(surface);
    // Only marks the mesh, so enabling many surfaces in a row costs a single build.
    impl_->dirty = true;
}

void NavigationWorld::RemoveSurface(NavSurface* surface) {
    auto& v = impl_->surfaces;
    auto it = std::find(v.begin(), v.end(), surface);
    // A second removal, as when an object is freed after being disabled, must not cause another
    // rebuild.
    if (it == v.end()) return;
    v.erase(it);
    impl_->dirty = true;
}

void NavigationWorld::AddObstacle(NavObstacle* obstacle) {
    impl_->obstacles.push_back(obstacle);
    impl_->dirty = true;
}

void NavigationWorld::RemoveObstacle(NavObstacle* obstacle) {
    auto& v = impl_->obstacles;
    auto it = std::find(v.begin(), v.end(), obstacle);
    // As with surfaces, an obstacle already gone leaves the mesh as it is.
    if (it == v.end()) return;
    v.erase(it);
    impl_->dirty = true;
}

void NavigationWorld::AddAgent(NavAgent* agent) {
    // Keeps an agent from being listed twice, which would seat it in two slots.
    if (agent->registered_) return;
    agent->registered_ = true;
    agent->crowdIndex_ = -1;
    // Needs no navmesh yet. A destination kept from earlier is requested again once Join seats the
    // agent.
    impl_->joining.push_back(agent);
}

void NavigationWorld::RemoveAgent(NavAgent* agent) {
    if (!agent->registered_) return;
    Impl& m = *impl_;
    agent->registered_ = false;
    agent->velocity_ = {};
    if (agent->crowdIndex_ >= 0) {
        // The crowd is told before the index is cleared, as the index is what names the agent
        // there.
        m.crowd->removeAgent(agent->crowdIndex_);
        m.slots[static_cast<size_t>(agent->crowdIndex_)] = nullptr;
        --m.inCrowd;
        agent->crowdIndex_ = -1;
        return;
    }
    // A waiting agent may also have a carried velocity from a dropped crowd; both entries hold its
    // pointer and must go.
    m.joining.erase(std::remove(m.joining.begin(), m.joining.end(), agent), m.joining.end());
    m.carried.erase(std::remove_if(m.carried.begin(), m.carried.end(),
                                   [&](const auto& c) { return c.first == agent; }),
                    m.carried.end());
}

bool NavigationWorld::RequestDestination(NavAgent& agent, Vec3 target) {
    if (!EnsureNavMesh()) return false;
    Impl& m = *impl_;
    dtPolyRef ref = 0;
    Vec3 at;
    // Nothing has been written yet, so a refused target leaves the old destination in force.
    if (!m.Target(target, agent.radius, ref, at)) return false;
    agent.destination_ = at;
    agent.hasDestination_ = true;
    agent.reached_ = false;
    agent.pathPending_ = true;
    agent.remaining_ = Vec3::Distance(agent.transform().Position(), at);
    // An agent still waiting only remembers the destination; Join requests it from the crowd
    // later.
    if (agent.crowdIndex_ >= 0) {
        const float d[3] = {at.x, at.y, at.z};
        m.crowd->requestMoveTarget(agent.crowdIndex_, ref, d);
    }
    return true;
}

void NavigationWorld::ClearDestination(NavAgent& agent) {
    agent.hasDestination_ = false;
    agent.reached_ = false;
    agent.pathPending_ = false;
    agent.remaining_ = 0;
    if (agent.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
}

void NavigationWorld::ApplyParams(NavAgent& a) {
    if (a.crowdIndex_ < 0) return;
    const float speed = a.stopped_ ? 0.0f : a.speed;
    // Runs for each agent at every crowd update, so unchanged values return early.
    if (speed == a.appliedSpeed_ && a.acceleration == a.appliedAcceleration_ &&
        a.radius == a.appliedRadius_ && a.height == a.appliedHeight_ &&
        a.avoidance == a.appliedAvoidance_) {
        return;
    }
    if (a.radius > impl_->crowdRadius) {
        // The crowd's neighbour grid is sized for its widest agent: seat everybody again.
        RemoveAgent(&a);
        // The agent is seated again by the next Join, where EnsureCrowd sees the larger radius and
        // makes a new crowd.
        AddAgent(&a);
        return;
    }
    dtCrowdAgentParams p;
    impl_->FillParams(a, crowdSettings, p);
    impl_->crowd->updateAgentParameters(a.crowdIndex_, &p);
    a.appliedSpeed_ = speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.appliedAvoidance_ = a.avoidance;
}

bool NavigationWorld::WarpAgent(NavAgent& agent, Vec3 position) {
    if (!EnsureNavMesh()) {
        // Without a navmesh the object goes exactly where asked, and the agent joins from there
        // once there is ground. The false tells that it stands on no mesh.
        agent.transform().SetPosition(position);
        return false;
    }
    Impl& m = *impl_;
    dtPolyRef ref = 0;
    Vec3 at;
    if (!m.NearestAnywhere(position, ref, at)) return false;
    agent.transform().SetPosition(at);
    agent.velocity_ = {};
    if (agent.crowdIndex_ >= 0) {
        // The crowd has no teleport: the agent leaves and joins again where it now stands.
        RemoveAgent(&agent);
        AddAgent(&agent);
        // Seats the agent before returning, so the crowd knows its new place at once. It starts
        // from rest, and a destination not yet reached is planned again from here.
        m.Join(crowdSettings);
    }
    return true;
}

}  // namespace kw
