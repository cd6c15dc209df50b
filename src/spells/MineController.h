#pragma once
// The marker of the mine or the poison spell: a cast brings it out at its home spot, the
// player grips it with a finger and slides it along the ground, and lifting the finger
// drops a mine (or a poison cloud) where it lies and puts the marker away until the next
// cast. The mine marker carries the tutorial's pointing hand (`pointer`), which is also
// what tells it apart from the poison marker; the first mine dropped before the tutorial
// was ever finished ends the tutorial and starts play.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace kw {

class AudioManager;
class ButtonInfo;
class GameObject;
class ParticleEffect;
class SpellsWrapper;
class Tutorial;

class MineController : public Component {
public:
    // The height the marker keeps while dragged, whatever the grip; its visible body and
    // what it drops stand on the ground above it.
    static constexpr float kDragHeight = -0.8f;
    // The sound of a marker dropped.
    static constexpr int kDropSound = 2;

    // Designer: what a drop spawns (a mine, or a poison cloud).
    Ref<GameObject> Mine;
    // Designer, mine marker only: the tutorial's pointing hand, shown while the tutorial
    // was never finished.
    Ref<GameObject> pointer;
    // Designer: the price button of the marker's spell.
    Ref<ButtonInfo> _buttonInfo;
    // Designer, mine marker only: the scene's mine explosion, handed to every mine dropped
    // (a template cannot point into the scene).
    Ref<ParticleEffect> _explosionMine;
    // The marker's screen point (canvas x, y) and depth ahead of the camera, at the press.
    Vec3 screenSpace;
    // Marker position minus the world point under the finger, at the press.
    Vec3 offset;

    // Looks up the audio, the tutorial and the spell stock; shows the hand while the
    // tutorial was never finished.
    void Start() override;
    // Takes the grip.
    void OnPointerDown(const PointerEvent& event) override;
    // Slides the marker with the finger.
    void OnPointerDrag(const PointerEvent& event) override;
    // Drops what the marker carries where it lies.
    void OnPointerUp(const PointerEvent& event) override;
    static void Reflect(TypeBuilder& t);

private:
    // The world point under the finger at the press's depth.
    bool UnderFinger(Vec2 canvas, Vec3& world) const;
    void EndTutorial();

    Ref<AudioManager> _audioManager;
    Ref<Tutorial> _tutorial;
    Ref<SpellsWrapper> _spellsWrapper;
};

}  // namespace kw
