#pragma once
// The level of the current run (0-based, shown as level + 1) and the record level, the
// highest ever reached. The run's level starts again with every scene load; only the
// record is saved, and a continue hands the level over to the reloaded scene.

#include "host/core/Component.h"
#include "host/core/DataEvent.h"

namespace kw {

class PlayerData : public Component {
public:
    // Fired with the new level each time the level rises, before the record is updated.
    DataEvent LevelChange;
    int level = 0;
    int recordLevel = 0;

    int GetLevel() const { return level; }
    int GetRecordLevel() const { return recordLevel; }
    // Raises the level by one; a new record is saved at once.
    void SetLevel();

    void Awake() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw
