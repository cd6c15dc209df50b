#pragma once
// A field built in code for the tests of the warriors, the base, the tap and the other
// damage sources: a fresh saved game, a world, a wallet, and makers for enemies, bosses
// and warriors. Every shared static starts from its first value.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/EnemyWarrior.h"
#include "battle/WarriorAttack_1.h"
#include "economy/Wallet.h"
#include "host/core/Random.h"
#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/media/SkinnedRenderer.h"
#include "host/media/SoundSource.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/platform/TraceWriter.h"
#include "support/TempStore.h"

namespace kw::test {

// A warrior and the parts of it the tests look at.
struct WarriorParts {
    WarriorAttack_1* warrior = nullptr;
    GameObject* model = nullptr;
    Animator* animator = nullptr;
    SkinnedRenderer* body = nullptr;
    BoxCollider* box = nullptr;
    CapsuleCollider* capsule = nullptr;
    SoundSource* lineSound = nullptr;  // on the line object the warrior stands under
    std::vector<GameObject*> pieces;
    ParticleEffect* upgrade = nullptr;
    ParticleEffect* dead = nullptr;
    ParticleEffect* rampage = nullptr;
    ParticleEffect* hit = nullptr;

    // Which of the four equipment pieces are shown, as "0101".
    std::string Pieces() const {
        std::string s;
        for (GameObject* p : pieces) s += p->activeSelf() ? '1' : '0';
        return s;
    }
};

struct WarriorSetup {
    int id = 1;
    int level = 0;
    int enable = 1;
    bool shoot = false;
    bool collidersOn = false;  // as the designer leaves them
    size_t materials = 5;      // upgrade materials given
    size_t pieces = 4;         // equipment pieces given
    Vec3 at{0, 0, -50};        // far from everything unless asked
};

class DefenceScene : public ::testing::Test {
protected:
    DefenceScene() {
        StaticRegistry::ResetAll();
        Random::Seed(7);
        store_.store().SetInt("firstStart", 1);  // no first-run grant in the wallet
        wallet_ = GameObject::Create("Wallet")->AddComponent<Wallet>();
    }
    ~DefenceScene() override {
        SetTrace(nullptr);
        StaticRegistry::ResetAll();
    }

    // Records the game's trace from now on.
    void StartTrace() {
        ASSERT_TRUE(trace_.Open(store_.dir() / "trace.jsonl"));
        SetTrace(&trace_);
    }
    // The trace lines so far of that event.
    std::vector<std::string> TraceLines(const std::string& event) {
        std::vector<std::string> lines;
        std::ifstream in(store_.dir() / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }

    void Frame(double dt = 1.0 / 60.0) { world_.Frame(dt, 0); }
    void RunFor(double seconds, double dt = 1.0 / 60.0) {
        const double end = Time::TimeSinceStart() + seconds - 1e-9;
        while (Time::TimeSinceStart() < end) Frame(dt);
    }

    // An enemy of `health` with a solid box body; it walks nowhere (no agent) and hits for 0.
    Enemy* MakeEnemy(int health, Vec3 at = {0, 0, 50}, GameObject* parent = nullptr) {
        World::AwakeBatch batch(world_);
        auto* stats = GameObject::Create("Stats")->AddComponent<EnemyWarrior>();
        stats->health = health;
        stats->attack = 0;
        stats->attackTimer = 1;
        GameObject* o = GameObject::Create("Enemy", parent);
        o->transform.localPosition = at;
        o->AddComponent<BoxCollider>();
        auto* e = o->AddComponent<Enemy>();
        e->_enemyWarrior = stats;
        e->_wallet = wallet_;
        return e;
    }

    Boss* MakeBoss(int health, Vec3 at = {0, 0, 60}) {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("Boss");
        o->transform.localPosition = at;
        o->AddComponent<BoxCollider>();
        auto* b = o->AddComponent<Boss>();
        b->_health = health;
        b->_attack = 0;
        b->_wallet = wallet_;
        return b;
    }

    WarriorParts MakeWarrior(const WarriorSetup& s) {
        World::AwakeBatch batch(world_);
        WarriorParts p;
        GameObject* line = GameObject::Create("Line");
        p.lineSound = line->AddComponent<SoundSource>();
        p.lineSound->clip = "bowstring";
        GameObject* o = GameObject::Create("Warrior", line);
        o->transform.localPosition = s.at;
        p.box = o->AddComponent<BoxCollider>();
        p.box->isTrigger = true;
        p.capsule = o->AddComponent<CapsuleCollider>();
        p.box->SetEnabled(s.collidersOn);
        p.capsule->SetEnabled(s.collidersOn);
        p.model = GameObject::Create("Model", o);
        p.animator = p.model->AddComponent<Animator>();
        p.body = p.model->AddComponent<SkinnedRenderer>();
        p.body->materials = {"plain", "m1", "m2", "m3", "m4", "m5"};
        auto effect = [&](const char* name) {
            auto* e = GameObject::Create(name, o)->AddComponent<ParticleEffect>();
            e->playOnAwake = false;
            return e;
        };
        p.upgrade = effect("Upgrade");
        p.dead = effect("Dead");
        p.rampage = effect("Rampage");
        p.hit = effect("Hit");
        for (size_t i = 0; i < s.pieces; ++i) {
            GameObject* piece = GameObject::Create("Piece" + std::to_string(i), p.model);
            piece->SetActive(false);
            p.pieces.push_back(piece);
        }
        auto* w = o->AddComponent<WarriorAttack_1>();
        w->id = s.id;
        w->warriorLevel = s.level;
        w->warriorEnable = s.enable;
        w->_shoot = s.shoot;
        w->_skinMesh = p.body;
        for (size_t i = 0; i < s.materials; ++i) {
            w->_upgradeMaterials.push_back("m" + std::to_string(i + 1));
        }
        for (GameObject* piece : p.pieces) w->_warriorAmmunition.emplace_back(piece);
        w->_particleUpgrade = p.upgrade;
        w->_psDead = p.dead;
        w->_particle_Rampage = p.rampage;
        w->_particles = p.hit;
        w->_warriorsUpgrades = p.model;
        p.warrior = w;
        return p;
    }

    TempStore store_;
    TraceWriter trace_;
    World world_;
    Wallet* wallet_ = nullptr;
};

}  // namespace kw::test
