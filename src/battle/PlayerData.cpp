#include "battle/PlayerData.h"

#include "host/core/IntRange.h"
#include "host/platform/Prefs.h"
#include "host/platform/TraceWriter.h"

namespace kw {

void PlayerData::Awake() {
    recordLevel = Prefs::GetInt("recordLevel");
    // A continue after death hands its level over through the store, once.
    if (Prefs::HasKey("tempLevel")) {
        level = Prefs::GetInt("tempLevel");
        Prefs::DeleteKey("tempLevel");
    }
}

void PlayerData::SetLevel() {
    // A stored level at the int limit stays there rather than wrapping to a negative one.
    level = SaturateToInt(int64_t{level} + 1);
    LevelChange.Invoke(level);
    if (recordLevel < level) {
        recordLevel = level;
        Prefs::SetInt("recordLevel", recordLevel);
    }
    if (TraceWriter* t = Trace()) t->Event("level", {{"level", level}, {"record", recordLevel}});
}

void PlayerData::Reflect(TypeBuilder& t) {
    t.Field("level", &PlayerData::level);
    t.Field("recordLevel", &PlayerData::recordLevel);
    t.Method("SetLevel", &PlayerData::SetLevel);
}

KW_COMPONENT(PlayerData)

}  // namespace kw
