#pragma once
// A second, small per-line component: it only loads a level number ("Level_Line" + id) that
// nothing else reads. Its three methods are bound to buttons or animation events.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class SoundSource;
class Wallet;
class WarriorAttack_1;

class Line_1 : public Component {
public:
    // Designer: the line.
    int id = 0;
    // Loaded from "Level_Line" + id; never saved.
    int level = 0;
    // Designer: kept for the designer, not used.
    std::vector<Ref<WarriorAttack_1>> _warriors;
    Ref<SoundSource> _audioSource;
    // Found at start.
    Ref<Wallet> _wallet;

    // One level more, not saved.
    void AdsUpdateWarriors();
    // Does nothing.
    void Upgrade();
    // Does nothing.
    void HealLine();

    void Awake() override;
    void Start() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw
