#include "battle/Destroyer.h"

#include "battle/Enemy.h"

namespace kw {

void Destroyer::Start() {
    StartRoutine(CleanUp());
}

void Destroyer::Update() {
    if (leaving_) return;
    if (gameObject().GetComponentInChildren<Enemy>()) return;
    leaving_ = true;
    Destroy(gameObject());
}

Routine Destroyer::CleanUp() {
    co_await Wait(kDelay);
    _enemys.clear();
    for (Enemy* enemy : gameObject().GetComponentsInChildren<Enemy>()) _enemys.emplace_back(enemy);
    // Through the handles: a death may remove what the list found.
    for (const Ref<Enemy>& enemy : _enemys) {
        if (Enemy* e = enemy.Get()) e->TakeDamage(kDamage, 0);
    }
}

KW_COMPONENT(Destroyer)

}  // namespace kw
