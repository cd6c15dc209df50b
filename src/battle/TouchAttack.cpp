/*
 * Turns a pointer press into damage and a coin pick-up, both drawn from one list of ray hits.
 * Damage looks at the front entry alone, while the coin search walks along the list, so a single
 * tap can do both.
 */
#include "battle/TouchAttack.h"

#include <vector>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "economy/TapDamage.h"
#include "host/core/Input.h"
#include "host/media/Camera.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/platform/Log.h"
#include "host/ui/Label.h"  // the upgrade header reaches through a Ref<Label>
#include "spells/PowerUp.h"

namespace kw {

void TouchAttack::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    Camera* camera = Camera::Main();
    if (!camera) {
        log::Warning("TouchAttack: no main camera to aim the tap");
        return;
    }
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll(camera->ScreenPointToRay(Input::MousePosition()), kReach,
                            static_cast<uint32_t>(raycastLayers));
    if (hits.empty()) return;
    // The list is taken as ordered nearest first, so whatever is hit in front keeps the tap from
    // an enemy behind it.
    GameObject& first = hits.front().collider->gameObject();
    if (Enemy* enemy = first.GetComponent<Enemy>())
        enemy->TakeDamage(TapDamage::TapDamageValue, kEnemyType);
    if (Boss* boss = first.GetComponent<Boss>())
        boss->TakeDamage(TapDamage::TapDamageValue, kBossType);
    // The coin under the finger is collected even behind a warrior or a trigger volume.
    for (const RaycastHit& hit : hits) {
        GameObject& o = hit.collider->gameObject();
        // An object already due for destruction is passed over, and the search goes on to the next
        // coin on the ray.
        if (o.destroyPending()) continue;
        if (PowerUp* coin = o.GetComponent<PowerUp>()) {
            coin->Pickup();
            break;
        }
    }
}

void TouchAttack::Reflect(TypeBuilder& t) {
    t.Field("raycastLayers", &TouchAttack::raycastLayers);
}

KW_COMPONENT(TouchAttack)

}  // namespace kw
