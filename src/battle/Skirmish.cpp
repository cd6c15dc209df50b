/*
 * Steers a unit's agent and its run animation together through approach, fight and march. The
 * constructor binds references, so the target and the death flag are read live, even after a
 * callback has changed them. Engage opens a fight, Step runs it frame by frame, and MarchOn takes
 * over once no target is left.
 */
#include "battle/Skirmish.h"

#include "battle/WarriorAttack_1.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/media/Animator.h"
#include "host/nav/NavAgent.h"

namespace kw {

Skirmish::Skirmish(Ref<NavAgent>& agent, Ref<Animator>& animator, const std::string& runBool,
                   Ref<GameObject>& base, Ref<WarriorAttack_1>& target, const bool& dead)
    : agent_(agent),
      animator_(animator),
      runBool_(runBool),
      base_(base),
      target_(target),
      dead_(dead) {}

void Skirmish::WalkTo(Vec3 position) const {
    NavAgent* agent = agent_.Get();
    if (!agent) return;
    agent->SetDestination(position);  // asked every frame; the agent replans on change only
}

void Skirmish::WalkToBase() const {
    if (GameObject* base = base_.Get()) WalkTo(base->transform.Position());
}

void Skirmish::Stand() const {
    if (dead_) return;
    SetRun(false);
    if (NavAgent* agent = agent_.Get()) agent->Stop();
}

void Skirmish::MarchOn() const {
    if (WarriorAttack_1* target = target_.Get()) {
        WalkTo(target->transform().Position());
    } else {
        WalkToBase();
    }
    if (NavAgent* agent = agent_.Get()) agent->Resume();
    SetRun(true);
}

void Skirmish::Engage(WarriorAttack_1& warrior, const std::function<void()>& checkReach) const {
    // Set before the callback runs, so the reach check already sees the new target.
    target_ = &warrior;
    checkReach();
    if (!dead_) WalkTo(warrior.transform().Position());
}

void Skirmish::Step(bool inReach, float& timer, float interval, const std::string& attackTrigger,
                    const std::function<void(WarriorAttack_1&)>& strike) const {
    WarriorAttack_1* target = target_.Get();
    // The timer runs only in reach and keeps its remainder otherwise. With an interval of 1 and
    // frames of 0.25 s, a strike is followed by four counting frames, and the next strike comes on
    // the fifth.
    if (!dead_ && inReach && target && !target->isdead) {
        if (timer <= 0) {
            if (Animator* animator = animator_.Get()) animator->SetTrigger(attackTrigger);
            strike(*target);
            timer = interval;
            if (target->isdead) target_.Reset();
        } else {
            timer -= Time::DeltaTime();
        }
        Stand();
    }
    // Read again, because the strike callback may have changed or emptied the target.
    target = target_.Get();
    if (target && target->isdead) target_.Reset();
    // With no target left MarchOn heads for the base.
    if (!target_ && !dead_) MarchOn();
}

void Skirmish::SetRun(bool running) const {
    if (Animator* animator = animator_.Get()) animator->SetBool(runBool_, running);
}

}  // namespace kw
