/*
 * On a trigger entry, picks the object to destroy by climbing from the collider through its
 * parents, then destroys and counts it. CheckContent reports an unknown type name up front; at run
 * time such a name destroys nothing.
 */
#include "testbed/DestroyOnTrigger.h"

#include "host/core/World.h"
#include "host/physics/Collider.h"

namespace kw {

void DestroyOnTrigger::Reflect(TypeBuilder& t) {
    t.Field("requireComponent", &DestroyOnTrigger::requireComponent);
}
KW_COMPONENT(DestroyOnTrigger)

std::optional<ContentProblem> DestroyOnTrigger::CheckContent() const {
    if (!requireComponent.empty() && !TypeRegistry::Find(requireComponent)) {
        return ContentProblem{"requireComponent", "no component type \"" + requireComponent + "\""};
    }
    return std::nullopt;
}

void DestroyOnTrigger::OnTriggerEnter(Collider& other) {
    GameObject* victim = &other.gameObject();
    if (!requireComponent.empty()) {
        const TypeInfo* type = TypeRegistry::Find(requireComponent);
        if (!type) return;
        auto carries = [&](const GameObject& o) {
            for (const auto& c : o.components()) {
                if (type->isInstance(c.get())) return true;
            }
            return false;
        };
        while (victim && !carries(*victim)) victim = victim->parent();
    }
    // The climb may end above the root or at this very object; a victim already pending, say from
    // its second collider, is not counted twice.
    if (!victim || victim->destroyPending() || victim == &gameObject()) return;
    Destroy(*victim);
    ++destroyed_;
}

}  // namespace kw
