#pragma once
// When the player last left (closed, paused or switched back to the game, or changed the
// scene) and, each time a scene is created, how long ago that was: the time away that the
// research countdowns and the idle income's offline earnings take off. The leave time is
// saved under "LastSession" as local date and time text (MM/dd/yyyy HH:mm:ss).

#include "host/core/Component.h"

namespace kw {

class TimeLastSession : public Component {
public:
    // The time away in seconds, computed when the scene is created; 0 until then in a run.
    // A clock set back (a negative difference) counts as 0: it never rewinds a countdown.
    static double ts;

    // Saves the leave time now (the level-flow screens call it before each scene change).
    void SaveTime();
    // Computes ts from the saved leave time, once per scene; readers that may be created
    // before this component call it first.
    void EnsureComputed();

    void Awake() override { EnsureComputed(); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    static void Reflect(TypeBuilder& t);

private:
    bool computed_ = false;
};

}  // namespace kw
