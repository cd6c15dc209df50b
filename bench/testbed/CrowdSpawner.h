#pragma once
// Fills an area with copies of a template when it starts (a crowd, a wave, a stress test):
// `count` copies on an even grid over a box centred on its object, facing the way it faces.
// Spawn() makes another batch (the sim can call it).

#include "host/core/Component.h"

namespace kw {

class CrowdSpawner : public Component {
public:
    // What to copy (a template, or an object of the scene).
    Ref<GameObject> prefab;
    int32_t count = 10;
    // Size of the area on the ground (x, z); y is ignored.
    Vec3 size{10, 0, 10};
    // Spawn at Start; otherwise only when Spawn() is called.
    bool spawnOnStart = true;

    static void Reflect(TypeBuilder& t);
    void Start() override;
    std::optional<ContentProblem> CheckContent() const override;

    // Makes `count` copies now.
    void Spawn();
    // Where copy `i` of `count` stands, in world space.
    Vec3 SpotFor(int32_t i) const;
    // Copies made so far.
    int32_t spawned() const { return spawned_; }

private:
    int32_t spawned_ = 0;
};

}  // namespace kw
