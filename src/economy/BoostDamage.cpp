/*
 * Supplies the key, default, step and label for one shared damage value, while FlatUpgrade does
 * the loading, raising and saving.
 */
#include "economy/BoostDamage.h"

#include "host/ui/Label.h"

namespace kw {

int BoostDamage::damage = 1;
KW_STATIC(BoostDamage, damage)

Label* BoostDamage::ValueLabel() const {
    return _DamageDisplayText.Get();
}

void BoostDamage::Reflect(TypeBuilder& t) {
    t.Field("_DamageDisplayText", &BoostDamage::_DamageDisplayText);
    t.Method("Upgrade", &BoostDamage::Upgrade);
}

KW_COMPONENT(BoostDamage)

}  // namespace kw
