/*
 * Loads, raises and saves one int through the hooks of a derived class, loading it before the
 * first change.
 */
#include "economy/FlatUpgrade.h"

#include "host/core/IntRange.h"
#include "host/platform/Prefs.h"
#include "host/ui/Label.h"

namespace kw {

void FlatUpgrade::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    const Rule rule = GetRule();
    if (Prefs::HasKey(rule.key)) {
        Value() = Prefs::GetInt(rule.key);
    } else {
        Value() = rule.fallback;
        Prefs::SetInt(rule.key, rule.fallback);
    }
    RefreshLabel();
}

void FlatUpgrade::Upgrade() {
    EnsureLoaded();
    const Rule rule = GetRule();
    // The sum is made in 64 bits and then clamped, so a value near the int limit stops there.
    Value() = SaturateToInt(int64_t{Value()} + rule.step);
    Prefs::SetInt(rule.key, Value());
    RefreshLabel();
}

void FlatUpgrade::RefreshLabel() {
    if (Label* l = ValueLabel()) l->text = std::to_string(Value());
}

}  // namespace kw
