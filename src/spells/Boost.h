#pragma once
// A boost button kept from an earlier design: pressing it changes nothing, and its
// countdown only runs if something turns it on, which nothing in the game does.

#include "host/core/Component.h"

namespace kw {

class Boost : public Component {
public:
    // A game speed of its own that no other part of the game reads.
    static float TimeScaleValue;

    // Designer: the countdown's length in game seconds.
    float timer = 0;
    // The countdown runs.
    bool isActive = false;
    // Game seconds left of the countdown.
    float _tempTimer = 0;

    // The button's press: does nothing.
    void UseBoost();

    void Update() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw
