#pragma once
// The ice's hold on the enemies it touches: an enemy hit by a particle of the effect on
// this object walks at `slowFactor` of its own speed until `slowSeconds` of game time after
// its last hit, then at its own speed again. An enemy is slowed once, however many
// particles hit it.

#include <optional>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class NavAgent;

class IceSlow : public Component {
public:
    // Designer: share of its speed a touched enemy keeps.
    float slowFactor = 0.5f;
    // Designer: game seconds the slow lasts after the last hit.
    float slowSeconds = 1.5f;

    // Enemies held slow right now.
    int HeldCount() const { return static_cast<int>(held_.size()); }

    void OnParticleCollision(GameObject& other) override;
    void Update() override;
    void OnDisable() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    struct Held {
        Ref<NavAgent> agent;
        float speed = 0;  // its own speed, given back at the end
        float left = 0;   // game seconds of slow left
    };
    // Gives every held enemy its own speed back.
    void ReleaseAll();

    std::vector<Held> held_;
};

}  // namespace kw
