#include "spells/MineController.h"

#include "economy/ButtonInfo.h"
#include "flow/AudioManager.h"
#include "flow/MenuUI.h"
#include "flow/Tutorial.h"
#include "host/core/GameObject.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/media/Camera.h"
#include "host/media/ParticleEffect.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TraceWriter.h"
#include "spells/Mine.h"
#include "spells/SpellsWrapper.h"

namespace kw {
namespace {

// The saved mark of a finished tutorial.
constexpr const char* kTutorialKey = "TutorialUI";

}  // namespace

void MineController::Start() {
    _audioManager = FindObjectOfType<AudioManager>();
    _tutorial = FindObjectOfType<Tutorial>();
    _spellsWrapper = FindObjectOfType<SpellsWrapper>();
    if (GameObject* hand = pointer.Get(); hand && !Prefs::HasKey(kTutorialKey)) {
        hand->SetActive(true);
    }
}

bool MineController::UnderFinger(Vec2 canvas, Vec3& world) const {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    // The finger's point on the ground the marker slides on, rather than at the marker's
    // depth from the camera: with the camera looking down on the field, a point at a fixed
    // depth moves less than half as far as the finger up and down the screen, so the marker
    // would lag behind it and never reach the far end of the lane.
    world = camera->ScreenToWorldOnPlane(canvas, kDragHeight);
    return true;
}

void MineController::OnPointerDown(const PointerEvent& event) {
    const Camera* camera = Camera::Main();
    if (!camera) return;  // no camera, no press reaches the marker either
    const Vec3 at = transform().Position();
    const Vec2 screen = camera->WorldToScreenPoint(at);
    screenSpace = {screen.x, screen.y, camera->DepthOf(at)};
    Vec3 grip;
    if (UnderFinger(event.position, grip)) offset = at - grip;
}

void MineController::OnPointerDrag(const PointerEvent& event) {
    Vec3 w;
    if (!UnderFinger(event.position, w)) return;
    // Only the ground position follows the finger; the height stays, whatever the grip.
    transform().SetPosition({w.x + offset.x, kDragHeight, w.z + offset.z});
}

void MineController::OnPointerUp(const PointerEvent&) {
    const Vec3 at = transform().Position();
    GameObject* dropped = nullptr;
    if (const GameObject* tpl = Mine.Get()) {
        dropped = Instantiate(*tpl, at, Quat());
        if (ParticleEffect* blast = _explosionMine.Get()) {
            if (kw::Mine* mine = dropped->GetComponent<kw::Mine>()) mine->_explosionMine = blast;
        }
    } else {
        log::Warning(log::Cat("MineController on ", gameObject().Path(),
                              ": no Mine template, the drop leaves nothing on the field"));
    }
    gameObject().SetActive(false);
    if (AudioManager* audio = _audioManager.Get()) audio->SFXPlay(kDropSound);
    if (!Prefs::HasKey(kTutorialKey)) EndTutorial();
    SpellsWrapper* spells = _spellsWrapper.Get();
    if (!spells) {
        log::Warning(log::Cat("MineController on ", gameObject().Path(),
                              ": no SpellsWrapper, the spell stays blocked"));
    }
    if (GameObject* hand = pointer.Get()) {
        hand->SetActive(false);
        if (spells) spells->isActiveMine = false;
    } else if (spells) {
        spells->isActivePoison = false;
    }
    if (ButtonInfo* button = _buttonInfo.Get()) {
        button->AdsButtonChecker(true);
    } else {
        log::Warning(log::Cat("MineController on ", gameObject().Path(),
                              ": no _buttonInfo, the spell button's advert stays off"));
    }
    if (TraceWriter* t = Trace()) {
        t->Event("markerDropped", {{"object", gameObject().Path()},
                                   {"dropped", dropped ? dropped->Path() : std::string()},
                                   {"x", at.x},
                                   {"z", at.z}});
    }
}

void MineController::EndTutorial() {
    if (Tutorial* tutorial = _tutorial.Get()) {
        tutorial->ActiveButtons();
    } else {
        log::Warning("MineController: no Tutorial in the scene to end");
    }
    MenuUI::IsGame = true;
    Prefs::SetInt(kTutorialKey, 1);
}

void MineController::Reflect(TypeBuilder& t) {
    t.Field("Mine", &MineController::Mine);
    t.Field("pointer", &MineController::pointer);
    t.Field("_buttonInfo", &MineController::_buttonInfo);
    t.Field("_explosionMine", &MineController::_explosionMine);
    t.Field("screenSpace", &MineController::screenSpace);
    t.Field("offset", &MineController::offset);
}

KW_COMPONENT(MineController)

}  // namespace kw
