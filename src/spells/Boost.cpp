/*
 * Counts _tempTimer down by the frame's game time while isActive is set; it has no stop at zero
 * and never reads timer.
 */
#include "spells/Boost.h"

#include "host/core/Time.h"

namespace kw {

float Boost::TimeScaleValue = 1.0f;
KW_STATIC(Boost, TimeScaleValue)

void Boost::UseBoost() {}

void Boost::Update() {
    if (isActive) _tempTimer -= Time::DeltaTime();
}

void Boost::Reflect(TypeBuilder& t) {
    t.Field("timer", &Boost::timer);
    t.Field("isActive", &Boost::isActive);
    t.Field("_tempTimer", &Boost::_tempTimer);
    t.Method("UseBoost", &Boost::UseBoost);
}

KW_COMPONENT(Boost)

}  // namespace kw
