// The warrior: strikes and their wind-up, targets, death and revival, rampage, promotion
// with its material and equipment, and the saved level and recruitment.

#include <gtest/gtest.h>

#include <string>

#include "DefenceScene.h"
#include "battle/WarriorAttack_1.h"
#include "host/platform/Prefs.h"

namespace kw {
namespace {

class WarriorAttack_1Test : public test::DefenceScene {
protected:
    // A recruited warrior with the row (health, attack, interval), revived by its line.
    test::WarriorParts Recruit(int health, int attack, float interval, test::WarriorSetup s = {}) {
        test::WarriorParts p = MakeWarrior(s);
        p.warrior->CheckStats(health, attack, interval, 1);
        p.upgrade->Stop();
        return p;
    }
    static int Strikes(const Animator& a) {
        return a.TriggerCount("attack") + a.TriggerCount("attack1") + a.TriggerCount("attack2");
    }
};

TEST_F(WarriorAttack_1Test, StrikesAtOnceLandsAfterTheWindUpAndRepeatsOnTheInterval) {
    struct Case {
        bool shoot;
        double windUp;
    } cases[] = {{false, 0.3}, {true, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shoot ? "ranged" : "melee");
        test::WarriorSetup s;
        s.shoot = c.shoot;
        test::WarriorParts p = Recruit(100, 7, 1.0f, s);
        Enemy* enemy = MakeEnemy(1000);
        const double dt = 0.01;
        Frame(dt);  // everything started
        p.warrior->CheckTrigger(*enemy->GetComponent<BoxCollider>());

        double firstStrike = -1, landed = -1, secondStrike = -1;
        const double t0 = Time::TimeSinceStart();
        while (Time::TimeSinceStart() - t0 < 1.6) {
            Frame(dt);
            const double now = Time::TimeSinceStart();
            if (firstStrike < 0 && Strikes(*p.animator) == 1) {
                firstStrike = now;
                EXPECT_FALSE(p.box->enabled());  // off during the wind-up
                EXPECT_FALSE(p.capsule->enabled());
            }
            if (landed < 0 && enemy->_health < 1000) landed = now;
            if (secondStrike < 0 && Strikes(*p.animator) == 2) secondStrike = now;
        }
        EXPECT_NEAR(firstStrike - t0, dt, 1e-6);  // in the first frame after the contact
        EXPECT_GE(landed - firstStrike, c.windUp - 1e-6);
        EXPECT_LE(landed - firstStrike, c.windUp + dt + 1e-6);
        EXPECT_EQ(enemy->_health, 1000 - 7 * 2);  // two strikes by 1.6 s
        EXPECT_GE(secondStrike - firstStrike, 1.0 - 1e-6);
        EXPECT_LE(secondStrike - firstStrike, 1.0 + 3 * dt);
        EXPECT_TRUE(p.box->enabled());  // on again after each wind-up
        EXPECT_TRUE(p.capsule->enabled());
        EXPECT_TRUE(p.hit->isPlaying());
        EXPECT_EQ(p.lineSound->Plays().size(), c.shoot ? 2u : 0u);
        Destroy(p.warrior->gameObject().parent());
        Destroy(&enemy->gameObject());
        Frame(dt);
    }
}

TEST_F(WarriorAttack_1Test, AnEnemyWalkingIntoTheWarriorIsFoughtThroughTheContact) {
    test::WarriorSetup s;
    s.at = {0, 0, 0};
    test::WarriorParts p = Recruit(100, 10, 1.0f, s);
    Enemy* enemy = MakeEnemy(25, {0, 0, 0.5f});
    RunFor(2.5);
    // Strikes at about 0, 1 and 2 s, each re-reporting the contact when the colliders return.
    EXPECT_TRUE(enemy->isdead);
    EXPECT_EQ(enemy->_health, -5);
    EXPECT_EQ(Strikes(*p.animator), 3);
    EXPECT_TRUE(p.box->enabled());
}

TEST_F(WarriorAttack_1Test, ABlowLandsOnATargetThatDiedDuringTheWindUpAndThenItStops) {
    test::WarriorParts p = Recruit(100, 10, 1.0f);
    Enemy* enemy = MakeEnemy(1000);
    Frame();
    p.warrior->CheckTrigger(*enemy->GetComponent<BoxCollider>());
    Frame();
    ASSERT_EQ(Strikes(*p.animator), 1);
    enemy->TakeDamage(1000, 0);  // killed by something else mid-swing
    ASSERT_TRUE(enemy->isdead);
    RunFor(0.5);
    EXPECT_EQ(enemy->_health, -10);  // the damage call came all the same
    RunFor(1.0);
    EXPECT_EQ(Strikes(*p.animator), 1);  // a dead target is not struck again
}

TEST_F(WarriorAttack_1Test, ABossStruckWithoutATargetTurnsOnTheWarrior) {
    test::WarriorParts p = Recruit(100, 40, 1.0f);
    test::WarriorParts other = Recruit(100, 40, 1.0f);
    Boss* boss = MakeBoss(500);
    Frame();
    p.warrior->CheckTrigger(*boss->GetComponent<BoxCollider>());
    RunFor(0.4);
    EXPECT_EQ(boss->_health, 460);
    EXPECT_EQ(boss->AttackTarget.Get(), p.warrior);

    // A boss that already fights someone keeps its target.
    other.warrior->CheckTrigger(*boss->GetComponent<BoxCollider>());
    RunFor(0.4);
    EXPECT_EQ(boss->_health, 420);
    EXPECT_EQ(boss->AttackTarget.Get(), p.warrior);
}

TEST_F(WarriorAttack_1Test, DiesOnceWhenHealthRunsOut) {
    test::WarriorParts p = Recruit(30, 5, 1.0f);
    Frame();
    StartTrace();
    p.warrior->Rampage(2);
    ASSERT_TRUE(p.rampage->isPlaying());
    p.warrior->TakeDamage(59);
    EXPECT_FALSE(p.warrior->isdead);
    EXPECT_TRUE(p.box->enabled());
    p.warrior->TakeDamage(1);
    EXPECT_TRUE(p.warrior->isdead);
    EXPECT_FALSE(p.box->enabled());
    EXPECT_FALSE(p.capsule->enabled());
    EXPECT_FALSE(p.model->activeSelf());
    EXPECT_FALSE(p.rampage->isPlaying());
    EXPECT_FALSE(p.warrior->_isRampage);
    EXPECT_TRUE(p.dead->isPlaying());

    p.dead->Stop();
    p.warrior->TakeDamage(10);  // further blows on the dead do nothing more
    EXPECT_EQ(p.warrior->_health, -10.0f);
    EXPECT_FALSE(p.dead->isPlaying());
    EXPECT_EQ(TraceLines("damage").size(), 3u);
    ASSERT_EQ(TraceLines("death").size(), 1u);
    EXPECT_NE(TraceLines("death")[0].find("\"unit\":\"warrior\""), std::string::npos);

    // A dead warrior with an enemy at hand does not strike.
    Enemy* enemy = MakeEnemy(100);
    p.warrior->CheckTrigger(*enemy->GetComponent<BoxCollider>());
    RunFor(1.0);
    EXPECT_EQ(Strikes(*p.animator), 0);
    EXPECT_EQ(enemy->_health, 100);
}

TEST_F(WarriorAttack_1Test, StatChangesFromTheLine) {
    test::WarriorParts p = Recruit(100, 15, 1.0f);
    Frame();
    EXPECT_EQ(p.warrior->_health, 100.0f);
    EXPECT_EQ(p.warrior->_startHealth, 100.0f);

    // Rampage scales the row's start values; the attack is truncated.
    struct Case {
        float value;
        float health;
        int attack;
    } cases[] = {{2.0f, 200, 30}, {1.5f, 150, 22}, {1.0f, 100, 15}};
    for (const Case& c : cases) {
        p.warrior->Rampage(c.value);
        EXPECT_EQ(p.warrior->_health, c.health) << c.value;
        EXPECT_EQ(p.warrior->_attack, c.attack) << c.value;
        EXPECT_TRUE(p.warrior->_isRampage);
        EXPECT_TRUE(p.rampage->isPlaying());
    }

    // Type 0 on the living: the new row at full health, rampage over.
    p.warrior->TakeDamage(50);
    p.warrior->CheckStats(120, 18, 0.8f, 0);
    EXPECT_EQ(p.warrior->_health, 120.0f);
    EXPECT_EQ(p.warrior->_attack, 18);
    EXPECT_EQ(p.warrior->_attackTimer, 0.8f);
    EXPECT_EQ(p.warrior->_startHealth, 100.0f);  // kept from the last revival
    EXPECT_FALSE(p.warrior->_isRampage);
    EXPECT_FALSE(p.rampage->isPlaying());
    EXPECT_TRUE(p.upgrade->isPlaying());

    // Type 0 on the dead changes nothing; type 1 revives at full row health.
    p.warrior->TakeDamage(500);
    ASSERT_TRUE(p.warrior->isdead);
    p.upgrade->Stop();
    p.warrior->CheckStats(300, 30, 0.5f, 0);
    EXPECT_EQ(p.warrior->_health, -380.0f);
    EXPECT_EQ(p.warrior->_attack, 18);
    EXPECT_FALSE(p.upgrade->isPlaying());
    p.warrior->CheckStats(300, 30, 0.5f, 1);
    EXPECT_FALSE(p.warrior->isdead);
    EXPECT_EQ(p.warrior->_health, 300.0f);
    EXPECT_EQ(p.warrior->_startHealth, 300.0f);
    EXPECT_EQ(p.warrior->_startAttack, 30);
    EXPECT_TRUE(p.box->enabled());
    EXPECT_TRUE(p.capsule->enabled());
    EXPECT_TRUE(p.model->activeSelf());
    EXPECT_TRUE(p.upgrade->isPlaying());
}

TEST_F(WarriorAttack_1Test, PromotionIsCappedAtTenAndSaved) {
    test::WarriorSetup s;
    s.id = 7;
    s.level = 9;
    test::WarriorParts p = MakeWarrior(s);
    Frame();
    for (int expected : {10, 10}) {
        p.upgrade->Stop();
        p.warrior->UpgradeWarriors();
        EXPECT_EQ(p.warrior->warriorLevel, expected);
        EXPECT_EQ(store_.store().GetInt("warriorLevel7"), expected);
        EXPECT_TRUE(p.upgrade->isPlaying());
    }
}

TEST_F(WarriorAttack_1Test, MaterialAndEquipmentByLevel) {
    // Pieces "0123": 1 shown, 0 hidden; every piece starts hidden, so "left as it is" reads 0
    // unless an earlier level showed it. Each case starts from a fresh warrior.
    struct Case {
        int id;
        int level;
        const char* material;
        const char* pieces;
    } cases[] = {
        {12, 0, "plain", "0000"},
        {12, 1, "m1", "0000"},
        {12, 2, "m2", "0000"},
        {12, 3, "m3", "1000"},
        {12, 4, "m4", "1000"},
        {12, 5, "m5", "1100"},
        {12, 6, "plain", "1100"},
        {12, 7, "plain", "0110"},
        {12, 8, "plain", "0110"},
        {12, 9, "plain", "0011"},
        {12, 10, "plain", "0011"},
        {40, 3, "m3", "1000"},
        {40, 5, "m5", "0100"},
        {40, 7, "plain", "0010"},
        {40, 10, "plain", "0001"},
        {34, 5, "m5", "0100"},
        {33, 5, "m5", "1100"},
        // Stored levels outside 0-10 change neither.
        {12, -1, "plain", "0000"},
        {12, 11, "plain", "0000"},
        {12, 99, "plain", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " level " << c.level);
        test::WarriorSetup s;
        s.id = c.id;
        s.level = c.level;
        test::WarriorParts p = MakeWarrior(s);
        Frame();  // start shows the level's look
        EXPECT_EQ(p.body->Material(), c.material);
        EXPECT_EQ(p.Pieces(), c.pieces);
    }

    // Promotion walks the pieces on: 12 at 7 shows 1 and 2 and hides 0 after showing it.
    test::WarriorSetup s;
    s.id = 12;
    s.level = 2;
    test::WarriorParts p = MakeWarrior(s);
    Frame();
    const char* walk[] = {"1000", "1000", "1100", "1100", "0110", "0110", "0011", "0011"};
    for (const char* expected : walk) {
        p.warrior->UpgradeWarriors();
        EXPECT_EQ(p.Pieces(), expected) << p.warrior->warriorLevel;
    }
    EXPECT_EQ(p.body->Material(), "m5");  // levels above 5 keep the last material worn
}

TEST_F(WarriorAttack_1Test, MissingMaterialsAndPiecesFailOnlyTheirOwnStep) {
    struct Case {
        size_t materials;
        size_t pieces;
        int level;
        const char* material;
        const char* pieces_;
    } cases[] = {{3, 4, 5, "plain", "1100"}, {5, 1, 5, "m5", "1"}, {0, 0, 9, "plain", ""}};
    int id = 12;
    for (const Case& c : cases) {
        test::WarriorSetup s;
        s.id = id++;  // each its own saved level
        s.level = c.level;
        s.materials = c.materials;
        s.pieces = c.pieces;
        test::WarriorParts p = MakeWarrior(s);
        Frame();
        EXPECT_EQ(p.body->Material(), c.material);
        EXPECT_EQ(p.Pieces(), c.pieces_);
        p.warrior->UpgradeWarriors();
        EXPECT_EQ(p.warrior->warriorLevel, c.level + 1);  // the rest of the step goes on
        EXPECT_TRUE(p.upgrade->isPlaying());
    }
    test::WarriorSetup s;
    s.materials = 3;
    EXPECT_TRUE(MakeWarrior(s).warrior->CheckContent().has_value());
    s.materials = 5;
    s.pieces = 2;
    EXPECT_TRUE(MakeWarrior(s).warrior->CheckContent().has_value());
    s.pieces = 4;
    test::WarriorParts typo = MakeWarrior(s);
    EXPECT_FALSE(typo.warrior->CheckContent().has_value());
    typo.warrior->_upgradeMaterials[2] = "m33";
    EXPECT_TRUE(typo.warrior->CheckContent().has_value());
}

TEST_F(WarriorAttack_1Test, SavedLevelAndRecruitmentOverrideTheDesignersValues) {
    store_.store().SetInt("warriorLevel5", 4);
    store_.store().SetInt("warriorEnable5", 1);
    test::WarriorSetup saved;
    saved.id = 5;
    saved.level = 0;
    saved.enable = 0;
    test::WarriorParts p = MakeWarrior(saved);
    EXPECT_EQ(p.warrior->warriorLevel, 4);
    EXPECT_EQ(p.warrior->warriorEnable, 1);
    EXPECT_TRUE(p.box->enabled());  // recruited: both colliders on at creation
    EXPECT_TRUE(p.capsule->enabled());

    // Nothing saved: the designer's values, and an absent warrior's colliders stay as left.
    test::WarriorSetup fresh;
    fresh.id = 6;
    fresh.level = 2;
    fresh.enable = 0;
    test::WarriorParts q = MakeWarrior(fresh);
    EXPECT_EQ(q.warrior->warriorLevel, 2);
    EXPECT_EQ(q.warrior->warriorEnable, 0);
    EXPECT_FALSE(q.box->enabled());
    EXPECT_FALSE(store_.store().HasKey("warriorLevel6"));
    EXPECT_FALSE(store_.store().HasKey("warriorEnable6"));

    Frame();
    q.warrior->AddUnit();
    EXPECT_EQ(q.warrior->warriorEnable, 1);
    EXPECT_EQ(store_.store().GetInt("warriorEnable6"), 1);
    EXPECT_TRUE(q.upgrade->isPlaying());
    EXPECT_EQ(p.warrior->warriorLevel, 4);

    // The keys compose the id's digits directly: warrior 1 and warrior 12 stay apart.
    store_.store().SetInt("warriorLevel12", 8);
    test::WarriorSetup one;
    one.id = 1;
    EXPECT_EQ(MakeWarrior(one).warrior->warriorLevel, 0);
}

}  // namespace
}  // namespace kw
