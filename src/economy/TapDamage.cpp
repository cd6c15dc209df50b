/*
 * Gives FlatUpgrade the static tap damage and the label that shows it, so all instances share one
 * value.
 */
#include "economy/TapDamage.h"

#include "host/ui/Label.h"

namespace kw {

int TapDamage::TapDamageValue = 2;
KW_STATIC(TapDamage, TapDamageValue)

Label* TapDamage::ValueLabel() const {
    return TapDamageValueDisplayText.Get();
}

void TapDamage::Reflect(TypeBuilder& t) {
    t.Field("TapDamageValueDisplayText", &TapDamage::TapDamageValueDisplayText);
    t.Method("Upgrade", &TapDamage::Upgrade);
}

KW_COMPONENT(TapDamage)

}  // namespace kw
