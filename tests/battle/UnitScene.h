/*
 * Builds a small battlefield in the fixture's constructor, then lets each test add units and step
 * time by hand. The makers wire every unit to the same base and, for enemies and bosses, the same
 * wallet and director, so kills and rewards from several units meet in shared objects. Components
 * get their fields while an AwakeBatch is open, and the batch closes before a maker returns. Time
 * moves only through Frame and RunFor, while Touch delivers a contact at once, without a frame.
 */
#pragma once
// A field built in code for the tests of the enemy and the boss: a fresh saved game, a
// world with the player record, the wallet and a wave director, and makers for enemies,
// bosses and warriors that stand where the test puts them. Units here only touch through
// the contact calls the test makes (their colliders are solid, so physics reports nothing).

#include <gtest/gtest.h>

#include <string>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/EnemyWarrior.h"
#include "battle/PlayerData.h"
#include "battle/QuestManager.h"
#include "battle/WarriorAttack_1.h"
#include "economy/Wallet.h"
#include "host/core/Random.h"
#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/media/SkinnedRenderer.h"
#include "host/nav/NavAgent.h"
#include "host/physics/BoxCollider.h"
#include "support/TempStore.h"

namespace kw::test {

// A test overrides just the values it cares about. Health, attack and attackTimer go to the stats
// template; the other fields go straight onto the enemy object.
struct EnemyRecipe {
    int health = 100;
    float healthCoef = 0;
    int attack = 5;
    float attackTimer = 1;
    bool isBomber = false;
    bool isCoinMan = false;
    Vec3 at{0, 0, 0};
};

class UnitScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;  // exact in binary: timers land on the frame

    UnitScene() {
        // Registered statics outlive a fixture, so they are reset here and again in the destructor
        // to keep one test's state out of the next.
        StaticRegistry::ResetAll();
        Random::Seed(11);
        store_.store().SetInt("firstStart", 1);  // no first-run grant
        World::AwakeBatch batch(world_);
        player_ = GameObject::Create("Player")->AddComponent<PlayerData>();
        wallet_ = GameObject::Create("Wallet")->AddComponent<Wallet>();
        // The director has no records or spawn points, so it brings no groups of its own into the
        // tests.
        quests_ = GameObject::Create("Director")->AddComponent<QuestManager>();
        quests_->_playerData = player_;
        base_ = GameObject::Create("BasePoint");
        // A unit made at the default origin therefore starts 40 units from its target.
        base_->transform.localPosition = {0, 0, -40};
        sharedDeath_ = GameObject::Create("SharedDeath")->AddComponent<ParticleEffect>();
        sharedDeath_->playOnAwake = false;
    }
    ~UnitScene() override { StaticRegistry::ResetAll(); }

    void Frame() { world_.Frame(kFrame, 0); }
    void RunFor(double seconds) {
        // The small tolerance keeps rounding from adding a frame when the time is a whole number
        // of frames: 0.5 s is 32 frames. Other times round up, so 0.1 s (6.4 frames) runs 7, and
        // zero runs none.
        const double end = Time::TimeSinceStart() + seconds - 1e-9;
        while (Time::TimeSinceStart() < end) Frame();
    }

    Enemy* MakeEnemy(const EnemyRecipe& s) {
        World::AwakeBatch batch(world_);
        // Each enemy gets a stats template of its own, so changing one enemy's stats leaves the
        // others alone.
        auto* stats = world_.CreateTemplate("Stats")->AddComponent<EnemyWarrior>();
        stats->health = s.health;
        stats->attack = s.attack;
        stats->attackTimer = s.attackTimer;
        GameObject* o = GameObject::Create("Enemy");
        o->transform.localPosition = s.at;
        o->AddComponent<BoxCollider>();
        o->AddComponent<NavAgent>();
        GameObject* body = GameObject::Create("Body", o);
        auto* animator = body->AddComponent<Animator>();
        animator->SetEnabled(false);
        auto* skin = body->AddComponent<SkinnedRenderer>();
        skin->materials = {"bone", "flash"};
        auto* e = o->AddComponent<Enemy>();
        e->_enemyWarrior = stats;
        e->_animator = animator;
        e->_SkinnedMeshRenderer = skin;
        e->_enemyMaterial = {"bone", "flash"};
        e->healthCoef = s.healthCoef;
        e->isBomber = s.isBomber;
        e->isCoinMan = s.isCoinMan;
        e->runIndex = 2;
        e->Target = base_;
        e->_wallet = wallet_;
        e->_questManager = quests_;
        e->DeadParticles = sharedDeath_;
        return e;
    }

    // Unlike the enemy, the boss has no stats template: its numbers are written directly into its
    // own fields.
    Boss* MakeBoss(int health, int attack = 7, float attackTimer = 1.5f, Vec3 at = {}) {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("Boss");
        o->transform.localPosition = at;
        o->AddComponent<BoxCollider>();
        o->AddComponent<NavAgent>();
        GameObject* body = GameObject::Create("Body", o);
        auto* animator = body->AddComponent<Animator>();
        auto* skin = body->AddComponent<SkinnedRenderer>();
        skin->materials = {"hide", "flash"};
        // These effects are children of the boss, so each boss has its own set, whereas enemies
        // share sharedDeath_.
        auto effect = [&](const char* name) {
            auto* fx = GameObject::Create(name, o)->AddComponent<ParticleEffect>();
            fx->playOnAwake = false;
            return fx;
        };
        auto* b = o->AddComponent<Boss>();
        b->_animator = animator;
        b->_SkinnedMeshRenderer = skin;
        b->_enemyMaterial = {"hide", "flash"};
        b->_deadParticles = effect("Dead");
        b->tapParticleDamage = effect("TapHit");
        b->_AttackParticle = effect("Strike");
        b->_health = health;
        b->_attack = attack;
        b->_attackTimer = attackTimer;
        b->Target = base_;
        b->_wallet = wallet_;
        b->_questManager = quests_;
        return b;
    }

    // A recruited warrior with the given stats, standing at `at`.
    WarriorAttack_1* MakeWarrior(Vec3 at, int health = 100) {
        // Declared outside the block so that the batch can close, with id and model already set,
        // before CheckStats is called.
        WarriorAttack_1* w = nullptr;
        {
            World::AwakeBatch batch(world_);
            GameObject* o = GameObject::Create("Warrior");
            o->transform.localPosition = at;
            o->AddComponent<BoxCollider>();
            GameObject* model = GameObject::Create("Model", o);
            model->AddComponent<Animator>();
            w = o->AddComponent<WarriorAttack_1>();
            // Every warrior made here has this same id, so tell two of them apart by pointer.
            w->id = 900;
            w->warriorEnable = 1;
            w->_warriorsUpgrades = model;
        }
        w->CheckStats(health, 0, 1000, 1);  // it never strikes back in these tests
        return w;
    }

    // The warrior's collider entering the unit's trigger volume.
    template <class Unit>
    static void Touch(Unit* unit, WarriorAttack_1* warrior) {
        // Positions are not checked, so the contact counts at any distance. The warrior must have
        // a BoxCollider, since the result is dereferenced.
        unit->OnTriggerEnter(*warrior->gameObject().template GetComponent<BoxCollider>());
    }

    // Declared before world_, so the store exists before any object is created and is destroyed
    // after the world.
    TempStore store_;
    World world_;
    // These pointers do not own their objects, which belong to the world; a test that destroys one
    // must not use it afterwards.
    PlayerData* player_ = nullptr;
    Wallet* wallet_ = nullptr;
    QuestManager* quests_ = nullptr;
    GameObject* base_ = nullptr;
    ParticleEffect* sharedDeath_ = nullptr;
};

}  // namespace kw::test
