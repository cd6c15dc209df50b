#pragma once
// Destroys what walks into it: put it beside a trigger collider (a goal at the end of a lane,
// a pit, a kill zone). Only objects carrying a component of type `requireComponent` count
// (empty: any collider's object); the object destroyed is the nearest one, from the
// collider's object up through its parents, that carries that component.

#include <string>

#include "host/core/Component.h"

namespace kw {

class DestroyOnTrigger : public Component {
public:
    // A component type name such as "NavAgent"; empty: whatever enters.
    std::string requireComponent;

    static void Reflect(TypeBuilder& t);
    void OnTriggerEnter(Collider& other) override;
    std::optional<ContentProblem> CheckContent() const override;

    // Objects destroyed so far.
    int32_t destroyed() const { return destroyed_; }

private:
    int32_t destroyed_ = 0;
};

}  // namespace kw
