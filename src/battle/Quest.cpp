/*
 * Validates one level record, so the wave director finds a template for every wave it counts.
 */
#include "battle/Quest.h"

#include "host/core/GameObject.h"
#include "host/platform/Log.h"

namespace kw {

std::optional<ContentProblem> Quest::CheckContent() const {
    // Must come before the cast below, where a negative number would turn into a huge unsigned
    // one.
    if (Wave < 0) return ContentProblem{"Wave", log::Cat(Wave, ": expected 0 or more")};
    // Spare templates are allowed, missing ones are not: 3 waves with 2 templates is a problem, 2
    // waves with 3 is fine.
    if (static_cast<size_t>(Wave) > WaveTemplates.size()) {
        return ContentProblem{
            "Wave", log::Cat(Wave, " waves but only ", WaveTemplates.size(), " WaveTemplates")};
    }
    for (size_t i = 0; i < WaveTemplates.size(); ++i) {
        // Spare entries beyond `Wave` must be set too.
        if (!WaveTemplates[i]) {
            return ContentProblem{"WaveTemplates", log::Cat("entry ", i, " is not set")};
        }
    }
    if (Boss >= 1 && !BossTemplate) {
        return ContentProblem{"BossTemplate", "a boss level needs its boss template"};
    }
    return std::nullopt;
}

void Quest::Reflect(TypeBuilder& t) {
    t.Field("Wave", &Quest::Wave);
    t.Field("Boss", &Quest::Boss);
    t.Field("TapKillEnemy", &Quest::TapKillEnemy);
    t.Field("money", &Quest::money);
    t.Field("gem", &Quest::gem);
    t.Field("WaveTemplates", &Quest::WaveTemplates);
    t.Field("GeneralsTemplate", &Quest::GeneralsTemplate);
    t.Field("BossTemplate", &Quest::BossTemplate);
}

KW_COMPONENT(Quest)

}  // namespace kw
