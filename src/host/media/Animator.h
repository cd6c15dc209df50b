#pragma once
// The animation state a designer drives by name: triggers (one-off cues such as "Attack"),
// bools ("Walking", "Dead") and floats ("Speed"). There is no animation clip playback in
// the engine layer; the animator keeps the parameters and a record of what was set, which
// tests, the sim and the renderer read. The renderer shows State(): the first bool of the
// designer's `states` list that is true, or `defaultState`. Parameters are kept whether or
// not the animator is enabled; the renderer animates only an enabled one.

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Component.h"

namespace kw {

// One thing that happened to an animator's parameters.
struct AnimatorEvent {
    enum class Kind { Trigger, ResetTrigger, Bool };
    Kind kind = Kind::Trigger;
    std::string name;
    bool value = false;  // Bool: the value it changed to
    uint64_t frame = 0;  // Time::FrameCount() when it happened
};

class Animator : public Component {
public:
    // Bool names in priority order; State() is the first of them that is true.
    std::vector<std::string> states;
    // State() when none of `states` is true.
    std::string defaultState = "idle";

    static void Reflect(TypeBuilder& t);

    // Fires a trigger: counted, recorded and left set until reset or consumed.
    void SetTrigger(const std::string& name);
    // Clears a trigger that was set and not yet consumed.
    void ResetTrigger(const std::string& name);
    // True while the trigger is set (fired and not reset or consumed).
    bool IsTriggerSet(const std::string& name) const;
    // Clears the trigger and says whether it was set (the renderer takes its cues this way).
    bool ConsumeTrigger(const std::string& name);
    // Times the trigger has fired since the animator was made.
    int TriggerCount(const std::string& name) const;
    // The last trigger fired, or empty.
    const std::string& LastTrigger() const { return lastTrigger_; }

    // Sets a bool; a change of value is recorded.
    void SetBool(const std::string& name, bool value);
    // The bool's value; false if never set.
    bool GetBool(const std::string& name) const;
    // Sets a float (not recorded: floats such as a speed change every frame).
    void SetFloat(const std::string& name, float value);
    // The float's value; 0 if never set.
    float GetFloat(const std::string& name) const;

    // The state to show: the first true bool of `states`, else `defaultState`.
    const std::string& State() const;
    // Triggers fired and reset and bools changed, oldest first (the oldest are dropped past
    // kHistoryLimit entries).
    const std::vector<AnimatorEvent>& History() const { return history_; }
    static constexpr size_t kHistoryLimit = 1024;

private:
    template <class V>
    struct Param {
        std::string name;
        V value{};
    };
    struct Trigger {
        std::string name;
        int count = 0;
        bool set = false;
    };

    Trigger* FindTrigger(const std::string& name);
    const Trigger* FindTrigger(const std::string& name) const;
    void Record(AnimatorEvent::Kind kind, const std::string& name, bool value);

    std::vector<Param<bool>> bools_;
    std::vector<Param<float>> floats_;
    std::vector<Trigger> triggers_;
    std::vector<AnimatorEvent> history_;
    std::string lastTrigger_;
};

}  // namespace kw
