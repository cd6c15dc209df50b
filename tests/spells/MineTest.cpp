// The mine and poison markers (grip, drag along the ground, drop), the mine that goes off
// under the first enemy, and the poison cloud with its 40 s and its enter and leave.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/DefenceScene.h"
#include "economy/BoostDamage.h"
#include "economy/ButtonInfo.h"
#include "flow/AudioManager.h"
#include "flow/MenuUI.h"
#include "flow/Tutorial.h"
#include "host/core/Input.h"
#include "host/media/Camera.h"
#include "host/physics/SphereCollider.h"
#include "host/platform/Prefs.h"
#include "host/ui/Button.h"
#include "spells/Mine.h"
#include "spells/MineController.h"
#include "spells/PoisonWrapper.h"
#include "spells/SpellsWrapper.h"

namespace kw {
namespace {

constexpr Vec3 kMineHome{-2, -0.8f, 4};
constexpr Vec3 kPoisonHome{2, -0.8f, 4};

// A marker with what the scene gives it: a collider to press, its controller and (for the
// mine) the hand; the spell button's price tag with its advert button on the block image.
struct Marker {
    GameObject* object = nullptr;
    MineController* controller = nullptr;
    GameObject* hand = nullptr;
    Button* advert = nullptr;
};

class MineTest : public test::DefenceScene {
protected:
    MineTest() {
        // The battle field's camera: behind and above the base, looking down the lane.
        GameObject* eye = GameObject::Create("Camera");
        eye->transform.localPosition = {0, 28, -44};
        eye->transform.localRotation = Quat::Euler(40, 0, 0);
        camera_ = eye->AddComponent<Camera>();
        camera_->nearClip = 0.5f;

        GameObject* menu = GameObject::Create("Menu");
        audio_ = menu->AddComponent<AudioManager>();
        audio_->Sfx.resize(AudioManager::kSfxCount);
        dropSound_ = GameObject::Create("MineSound", menu)->AddComponent<SoundSource>();
        dropSound_->clip = "sfx/mine";
        audio_->Sfx[MineController::kDropSound] = dropSound_;
        // A returning player's store: the tutorial finished (the tests of a first run
        // delete the mark).
        Prefs::SetInt("TutorialUI", 1);
        tutorial_ = GameObject::Create("Tutorial")->AddComponent<Tutorial>();

        GameObject* fx = GameObject::Create("Explosion");
        fx->SetActive(false);
        blast_ = fx->AddComponent<ParticleEffect>();
        blast_->playOnAwake = false;
        blast_->loop = false;
        fx->SetActive(true);

        GameObject* mineTpl = world_.CreateTemplate("Mine");
        mineTpl->AddComponent<Mine>();
        auto* mineTrigger = mineTpl->AddComponent<BoxCollider>();
        mineTrigger->isTrigger = true;
        mineTrigger->size = {1.6f, 1.2f, 1.6f};
        mineTrigger->center = {0, 1.4f, 0};
        cloudTpl_ = world_.CreateTemplate("PoisonCloud");
        cloudTpl_->AddComponent<PoisonWrapper>();
        auto* cloudTrigger = cloudTpl_->AddComponent<SphereCollider>();
        cloudTrigger->isTrigger = true;
        cloudTrigger->radius = 3;
        cloudTrigger->center = {0, 1.3f, 0};

        spells_ = GameObject::Create("Spells")->AddComponent<SpellsWrapper>();
        mine_ = MakeMarker("MineMarker", kMineHome, mineTpl, true);
        poison_ = MakeMarker("PoisonMarker", kPoisonHome, cloudTpl_, false);
        spells_->mineActivator = mine_.object;
        spells_->poisonActivator = poison_.object;
        spells_->spellQty[SpellsWrapper::kMine] = 5;
        spells_->spellQty[SpellsWrapper::kPoison] = 5;
        Frame();
    }

    Marker MakeMarker(const char* name, Vec3 home, GameObject* tpl, bool withHand) {
        Marker m;
        m.object = GameObject::Create(name);
        m.object->SetActive(false);
        m.object->transform.localPosition = home;
        auto* box = m.object->AddComponent<BoxCollider>();
        box->size = {3.2f, 3.2f, 3.2f};
        box->center = {0, 1.8f, 0};
        m.controller = m.object->AddComponent<MineController>();
        m.controller->Mine = tpl;
        if (withHand) {
            m.hand = GameObject::Create("Pointer", m.object);
            m.hand->SetActive(false);
            m.controller->pointer = m.hand;
            m.controller->_explosionMine = blast_;
        }
        GameObject* price = GameObject::Create("Price");
        auto* info = price->AddComponent<ButtonInfo>();
        GameObject* block = GameObject::Create("Block", price);
        m.advert = block->AddComponent<Button>();
        m.advert->SetEnabled(false);  // off while the marker is out
        info->_blockImage = block;
        m.controller->_buttonInfo = info;
        return m;
    }

    // Where a finger finds the marker's collider: the screen point of its middle.
    Vec2 ScreenOf(const Marker& m) const {
        return camera_->WorldToScreenPoint(m.object->transform.Position() + Vec3{0, 1.8f, 0});
    }
    void Press(Vec2 at) {
        Input::QueuePointer(PointerEvent::Phase::Down, at);
        Frame();
    }
    void Drag(Vec2 at) {
        Input::QueuePointer(PointerEvent::Phase::Drag, at);
        Frame();
    }
    void Release(Vec2 at) {
        Input::QueuePointer(PointerEvent::Phase::Up, at);
        Frame();
    }
    std::vector<Mine*> Mines() const { return world_.FindObjectsOfType<Mine>(); }
    std::vector<PoisonWrapper*> Clouds() const { return world_.FindObjectsOfType<PoisonWrapper>(); }
    static void ExpectAt(Vec3 actual, Vec3 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
    }

    Camera* camera_ = nullptr;
    AudioManager* audio_ = nullptr;
    SoundSource* dropSound_ = nullptr;
    Tutorial* tutorial_ = nullptr;
    ParticleEffect* blast_ = nullptr;
    GameObject* cloudTpl_ = nullptr;
    SpellsWrapper* spells_ = nullptr;
    Marker mine_;
    Marker poison_;
};

TEST_F(MineTest, APressAndReleaseWithoutMovementDropsTheMineWhereTheMarkerStands) {
    spells_->UseMine(100);
    Frame();
    ASSERT_TRUE(mine_.object->activeSelf());
    const Vec2 at = ScreenOf(mine_);
    Press(at);
    EXPECT_TRUE(Mines().empty());
    Release(at);

    ASSERT_EQ(Mines().size(), 1u);
    ExpectAt(Mines()[0]->transform().Position(), kMineHome, "mine");
    EXPECT_FALSE(mine_.object->activeSelf());
    EXPECT_FALSE(spells_->isActiveMine);
    ASSERT_EQ(dropSound_->Plays().size(), 1u);
    EXPECT_TRUE(mine_.advert->enabled());
    // The drop hands the scene's explosion to the mine.
    EXPECT_EQ(Mines()[0]->_explosionMine.Get(), blast_);

    // The next cast brings the marker back to its home spot; another mine can lie beside.
    spells_->UseMine(100);
    Frame();
    EXPECT_TRUE(mine_.object->activeSelf());
    ExpectAt(mine_.object->transform.Position(), kMineHome, "marker back home");
    Press(ScreenOf(mine_));
    Release(ScreenOf(mine_));
    EXPECT_EQ(Mines().size(), 2u);
}

TEST_F(MineTest, TheMarkerKeepsItsHeightThroughADragWhereverItWasGripped) {
    // Pressed on the middle, above it and below it: the grip's offset goes with the finger
    // along the ground, never up or down, and the marker stays under the finger: the
    // ground point the finger points at, plus the grip's offset.
    const float grips[] = {0, 30, -30};
    for (float grip : grips) {
        spells_->UseMine(100);
        Frame();
        const Vec2 pressAt = ScreenOf(mine_) + Vec2{0, grip};
        Press(pressAt);
        const Vec3 offset = mine_.controller->offset;
        EXPECT_NEAR(mine_.controller->screenSpace.z, camera_->DepthOf(kMineHome), 1e-3f);
        const Vec2 path[] = {pressAt + Vec2{60, 0}, pressAt + Vec2{-200, 140},
                             pressAt + Vec2{150, -80}};
        for (Vec2 p : path) {
            Drag(p);
            const Vec3 w = camera_->ScreenToWorldOnPlane(p, MineController::kDragHeight);
            ExpectAt(mine_.object->transform.Position(),
                     {w.x + offset.x, MineController::kDragHeight, w.z + offset.z}, "dragged");
        }
        const Vec3 last = mine_.object->transform.Position();
        // Sideways finger travel moves the marker sideways; the last point is right of the first.
        EXPECT_GT(last.x, kMineHome.x) << grip;
        Release(path[2]);
        ExpectAt(Mines().back()->transform().Position(), last, "dropped where dragged");
    }
    EXPECT_EQ(Mines().size(), 3u);
}

TEST_F(MineTest, EachMarkerClearsOnlyItsOwnFlagAndOnlyTheMineMarkerHidesTheHand) {
    Prefs::DeleteKey("TutorialUI");  // a player who never finished the tutorial
    spells_->UseMine(100);
    spells_->UsePoison(100);
    Frame();
    ASSERT_TRUE(mine_.hand->activeSelf());
    ASSERT_TRUE(spells_->isActiveMine && spells_->isActivePoison);

    Press(ScreenOf(poison_));
    Release(ScreenOf(poison_));
    ASSERT_EQ(Clouds().size(), 1u);
    ExpectAt(Clouds()[0]->transform().Position(), kPoisonHome, "cloud");
    EXPECT_FALSE(spells_->isActivePoison);
    EXPECT_TRUE(spells_->isActiveMine);
    EXPECT_TRUE(mine_.hand->activeSelf());
    EXPECT_TRUE(poison_.advert->enabled());
    EXPECT_FALSE(mine_.advert->enabled());

    Press(ScreenOf(mine_));
    Release(ScreenOf(mine_));
    EXPECT_FALSE(spells_->isActiveMine);
    EXPECT_FALSE(mine_.hand->activeSelf());
    EXPECT_TRUE(mine_.advert->enabled());
    EXPECT_EQ(dropSound_->Plays().size(), 2u);
}

TEST_F(MineTest, TheFirstDropWithoutTheTutorialMarkEndsTheTutorialLaterDropsLeaveTheMark) {
    Prefs::DeleteKey("TutorialUI");  // a fresh install
    Tutorial::isTutorial = false;
    spells_->UseMine(100);
    Frame();
    EXPECT_TRUE(mine_.hand->activeSelf());
    Press(ScreenOf(mine_));
    Release(ScreenOf(mine_));
    EXPECT_EQ(Prefs::GetInt("TutorialUI"), 1);
    EXPECT_TRUE(MenuUI::IsGame);
    EXPECT_TRUE(Tutorial::isTutorial);  // ActiveButtons ended it

    // Play stopped again later (say, a pause): with the mark standing, a drop leaves play,
    // the tutorial and the mark alone.
    MenuUI::IsGame = false;
    Tutorial::isTutorial = false;
    Prefs::SetInt("TutorialUI", 7);
    spells_->UseMine(100);
    Frame();
    EXPECT_FALSE(mine_.hand->activeSelf());
    Press(ScreenOf(mine_));
    Release(ScreenOf(mine_));
    EXPECT_EQ(Mines().size(), 2u);
    EXPECT_FALSE(MenuUI::IsGame);
    EXPECT_FALSE(Tutorial::isTutorial);
    EXPECT_EQ(Prefs::GetInt("TutorialUI"), 7);
}

TEST_F(MineTest, WithTheTutorialFinishedTheHandNeverShows) {
    ASSERT_TRUE(Prefs::HasKey("TutorialUI"));
    spells_->UseMine(100);
    Frame();
    EXPECT_FALSE(mine_.hand->activeSelf());
    Press(ScreenOf(mine_));
    Release(ScreenOf(mine_));
    EXPECT_FALSE(MenuUI::IsGame);
    EXPECT_FALSE(spells_->isActiveMine);
}

TEST_F(MineTest, TheMineGoesOffUnderOneEnemyOnlyWarriorsAndTheBossPassOver) {
    BoostDamage::damage = 5;
    GameObject* tpl = world_.FindTemplate("Mine");
    ASSERT_NE(tpl, nullptr);
    // A warrior and the boss stand on a mine: it stays armed.
    const Vec3 crossing{20, 0, 20};
    Boss* boss = MakeBoss(2000, crossing);
    test::WarriorParts warrior = MakeWarrior({.collidersOn = true, .at = crossing});
    Instantiate(*tpl, crossing + Vec3{0, MineController::kDragHeight, 0}, Quat())
        ->GetComponent<Mine>()
        ->_explosionMine = blast_;
    RunFor(0.5);
    ASSERT_EQ(Mines().size(), 1u);
    EXPECT_EQ(boss->_health, 2000);
    EXPECT_FALSE(blast_->isPlaying());

    // Two enemies walk in within one physics step: the first takes the blast, the second
    // finds the mine spent.
    Enemy* first = MakeEnemy(1000, crossing);
    Enemy* second = MakeEnemy(1000, crossing);
    RunFor(0.1);
    EXPECT_EQ(first->_health, 1000 - 505);
    EXPECT_EQ(second->_health, 1000);
    EXPECT_EQ(boss->_health, 2000);
    EXPECT_TRUE(Mines().empty());
    EXPECT_TRUE(blast_->IsAlive());
    ExpectAt(blast_->transform().Position(), crossing + Vec3{0, MineController::kDragHeight, 0},
             "explosion at the mine");
    (void)warrior;
}

TEST_F(MineTest, TheCloudPoisonsWhoWalksInCuresWhoWalksOutAndGoesAfterFortySeconds) {
    Enemy* inside = MakeEnemy(100000, {0, 0, 20});
    Enemy* walker = MakeEnemy(100000, {0, 0, 20});
    Enemy* outside = MakeEnemy(100000, {0, 0, 30});
    Frame();
    Instantiate(*cloudTpl_, {0, -0.8f, 20}, Quat());
    RunFor(0.1);
    EXPECT_TRUE(inside->isPoison);
    EXPECT_TRUE(walker->isPoison);
    EXPECT_FALSE(outside->isPoison);

    walker->transform().SetPosition({0, 0, 30});  // walks out: cured
    RunFor(0.1);
    EXPECT_FALSE(walker->isPoison);
    outside->transform().SetPosition({2, 0, 21});  // walks in
    RunFor(0.1);
    EXPECT_TRUE(outside->isPoison);

    RunFor(39.5);
    EXPECT_EQ(Clouds().size(), 1u);
    RunFor(0.3);
    EXPECT_TRUE(Clouds().empty());
    // Its going is no walking out: those inside stay poisoned.
    RunFor(1);
    EXPECT_TRUE(inside->isPoison);
    EXPECT_TRUE(outside->isPoison);
    EXPECT_FALSE(walker->isPoison);
}

}  // namespace
}  // namespace kw
