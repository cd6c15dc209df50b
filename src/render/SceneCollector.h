#pragma once
// Turns a world into one frame's instances (no GL here, so tests can look at the result):
// the ground and its lane, every visible SkinnedRenderer as its look's parts, posed by its
// animator (walking bobs, a fresh attack trigger lunges, a unit that vanishes falls over and
// sinks), the live particles, and health bars over damaged units and over the base.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/CameraView.h"
#include "render/DrawList.h"
#include "render/Looks.h"

namespace kw {

class GameObject;
class SkinnedRenderer;
class World;

class SceneCollector {
public:
    // Seconds of an attack lunge and of a fall; the colour of a material without a look.
    static constexpr double kLungeSeconds = 0.4;
    static constexpr double kFallSeconds = 1.0;
    static constexpr Color kMissingColour{1, 0, 1, 1};

    // `looks` must outlive the collector.
    explicit SceneCollector(const Looks& looks) : looks_(looks) {}

    // Fills `out` (cleared first) with the world as it stands at game time `now`.
    void Collect(World& world, const CameraView& view, double now, DrawList& out);
    // Material names met that have no look (each logged once).
    const std::set<std::string>& MissingLooks() const { return missing_; }
    // Units falling over after they vanished, for tests.
    size_t FallingCount() const { return ghosts_.size(); }

    // The object's placement in the world, its parents' scale included.
    static Mat4 WorldMatrix(const GameObject& object);

private:
    struct Memo {
        uint64_t seenPass = 0;
        std::string trigger;     // the animator's last trigger when last seen
        int triggerCount = 0;    // and how often it had fired
        double attackAt = -1e9;  // game time the renderer saw that trigger
        Mat4 model;              // last drawn placement, pose included
        const Look* look = nullptr;
        bool animated = false;
    };
    struct Ghost {
        Mat4 model;
        const Look* look;
        double since;
    };

    void AddGround(World& world, DrawList& out) const;
    void AddRenderer(SkinnedRenderer& r, double now, DrawList& out);
    void AddGhosts(double now, DrawList& out);
    void AddParticles(World& world, DrawList& out) const;
    void AddHealthBars(World& world, const CameraView& view, DrawList& out) const;
    const Look* LookOf(const std::string& material);
    static void AddLook(const Look& look, const Mat4& model, DrawList& out);

    const Looks& looks_;
    std::unordered_map<uint64_t, Memo> memos_;
    std::vector<Ghost> ghosts_;
    std::set<std::string> missing_;
    Look missingLook_;
    World* world_ = nullptr;
    uint64_t pass_ = 0;
};

}  // namespace kw
