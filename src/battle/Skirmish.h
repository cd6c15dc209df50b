#pragma once
// The march that an enemy and the boss share: walk to the base, stand to fight the warrior
// taken as target, drop that warrior once dead and walk on. How a unit strikes (its timing,
// damage, effects) stays with the unit and comes in as a callback. A Skirmish borrows the
// unit's own fields for one call and keeps nothing, so the fields stay where scene files
// and the reflection find them.

#include <functional>
#include <string>

#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace kw {

class Animator;
class GameObject;
class NavAgent;
class WarriorAttack_1;

class Skirmish {
public:
    Skirmish(Ref<NavAgent>& agent, Ref<Animator>& animator, const std::string& runBool,
             Ref<GameObject>& base, Ref<WarriorAttack_1>& target, const bool& dead);

    // Sends the agent towards position (nothing without an agent).
    void WalkTo(Vec3 position) const;
    // Sends the agent towards the base, if one is wired.
    void WalkToBase() const;
    // Stops walking (run bool off, agent stopped); a dead unit is left as it fell.
    void Stand() const;
    // Walks after the target, or to the base without one, and runs again.
    void MarchOn() const;
    // Takes warrior as target, lets the unit check its reach, then goes after the warrior
    // unless the check killed the unit.
    void Engage(WarriorAttack_1& warrior, const std::function<void()>& checkReach) const;
    // One frame of the fight: with the target in reach, counts timer down and at zero plays
    // the attack trigger, strikes and starts the next interval, standing all the while; then
    // drops a dead target and, with none left, marches on to the base.
    void Step(bool inReach, float& timer, float interval, const std::string& attackTrigger,
              const std::function<void(WarriorAttack_1&)>& strike) const;

private:
    void SetRun(bool running) const;

    Ref<NavAgent>& agent_;          // the unit's own navigation agent
    Ref<Animator>& animator_;       // the unit's body animator
    const std::string& runBool_;    // the animator bool of its walk
    Ref<GameObject>& base_;         // the base point it walks to
    Ref<WarriorAttack_1>& target_;  // the warrior it fights, or none
    const bool& dead_;              // the unit's death flag, read live
};

}  // namespace kw
