#include "battle/TouchAttack.h"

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
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()), hit, kReach,
                          static_cast<uint32_t>(raycastLayers))) {
        return;
    }
    GameObject& o = hit.collider->gameObject();
    if (Enemy* enemy = o.GetComponent<Enemy>())
        enemy->TakeDamage(TapDamage::TapDamageValue, kEnemyType);
    if (Boss* boss = o.GetComponent<Boss>()) boss->TakeDamage(TapDamage::TapDamageValue, kBossType);
    if (PowerUp* coin = o.GetComponent<PowerUp>()) coin->Pickup();
}

void TouchAttack::Reflect(TypeBuilder& t) {
    t.Field("raycastLayers", &TouchAttack::raycastLayers);
}

KW_COMPONENT(TouchAttack)

}  // namespace kw
