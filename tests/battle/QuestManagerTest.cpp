// The wave director: the two-second group rhythm from the first frame of play, the spawn
// point rotation, the record choice (also past the table's end), the wiring of the
// templates, the boss with the last wave and its counter, level completion, the developer
// key, the continue after death and the doubled reward text.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/EnemyWarrior.h"
#include "battle/MainBuild.h"
#include "battle/PlayerData.h"
#include "battle/Quest.h"
#include "battle/QuestManager.h"
#include "economy/Wallet.h"
#include "flow/MenuUI.h"
#include "host/core/Input.h"
#include "host/core/Random.h"
#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/ParticleEffect.h"
#include "host/nav/NavAgent.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/scene/Content.h"
#include "host/scene/ContentError.h"
#include "host/scene/SceneLoader.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Label.h"
#include "spells/RandomSpell.h"
#include "support/TempStore.h"

namespace kw {
namespace {

// A copy that appeared in a frame: its name, where, and when the frame began.
struct Spawn {
    std::string name;
    Vec3 at;
    double t;
};

class QuestManagerTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;  // exact in binary: timers land on the frame

    QuestManagerTest() {
        StaticRegistry::ResetAll();
        Random::Seed(5);
        store_.store().SetInt("firstStart", 1);
        World::AwakeBatch batch(world_);
        player_ = GameObject::Create("Player")->AddComponent<PlayerData>();
        wallet_ = GameObject::Create("Wallet")->AddComponent<Wallet>();
        base_ = GameObject::Create("BasePoint");
        death_ = GameObject::Create("Death")->AddComponent<ParticleEffect>();
        death_->playOnAwake = false;
        stats_ = world_.CreateTemplate("Stats")->AddComponent<EnemyWarrior>();
        stats_->health = 10;
        boss_ = world_.CreateTemplate("TheBoss");
        boss_->AddComponent<NavAgent>();
        boss_->AddComponent<Boss>()->_health = 100;
    }
    ~QuestManagerTest() override { StaticRegistry::ResetAll(); }

    // A group template of one enemy (more under "Extra" children when asked).
    GameObject* Group(const std::string& name) {
        GameObject* g = world_.CreateTemplate(name);
        GameObject* e = GameObject::Create("Enemy", g);
        e->AddComponent<NavAgent>();
        e->AddComponent<Enemy>()->_enemyWarrior = stats_;
        return g;
    }
    // A record whose wave i copies a group named "R<record>W<i>".
    Quest* Record(int wave, int boss = 0, int money = 0) {
        const int index = static_cast<int>(records_.size());
        auto* q = GameObject::Create(log::Cat("Level", index))->AddComponent<Quest>();
        q->Wave = wave;
        q->Boss = boss;
        q->money = money;
        for (int i = 0; i < wave; ++i) {
            q->WaveTemplates.emplace_back(Group(log::Cat("R", index, "W", i)));
        }
        if (boss >= 1) q->BossTemplate = boss_;
        records_.push_back(q);
        return q;
    }
    QuestManager* Director(int points = 2) {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("Director");
        auto* q = o->AddComponent<QuestManager>();
        q->Target = base_;
        q->deadParticles = death_;
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create(log::Cat("Point", i), o);
            p->transform.localPosition = {10.0f * i, 0, 100};
            points_.push_back(p->transform.Position());
            q->_points.emplace_back(p);
        }
        for (Quest* r : records_) q->_quest.emplace_back(r);
        return q;
    }

    // Runs frames for `seconds` and returns the group and boss copies that appeared.
    std::vector<Spawn> Run(double seconds) {
        std::vector<Spawn> out;
        const double end = Time::TimeSinceStart() + seconds - 1e-9;
        while (Time::TimeSinceStart() < end) {
            const double t = Time::TimeSinceStart();
            world_.Frame(kFrame, 0);
            for (const auto& root : world_.roots()) {
                GameObject* o = root.get();
                const bool unit = o->GetComponentInChildren<Enemy>(true) || o->GetComponent<Boss>();
                if (unit && seen_.insert({o->Slot(), o->Generation()}).second) {
                    out.push_back({o->name, o->transform.Position(), t});
                }
            }
        }
        return out;
    }
    void Play() { MenuUI::IsGame = true; }

    test::TempStore store_;
    World world_;
    PlayerData* player_ = nullptr;
    Wallet* wallet_ = nullptr;
    GameObject* base_ = nullptr;
    ParticleEffect* death_ = nullptr;
    EnemyWarrior* stats_ = nullptr;
    GameObject* boss_ = nullptr;
    std::vector<Quest*> records_;
    std::vector<Vec3> points_;
    std::set<std::pair<uint32_t, uint32_t>> seen_;  // slot and generation: addresses recur
};

TEST_F(QuestManagerTest, EveryWaveComesTwiceTwoSecondsApartFromTheFirstFrameOfPlay) {
    for (int waves : {1, 3}) {
        records_.clear();
        Record(waves);
        Record(1);
        QuestManager* q = Director();
        player_->level = 0;
        MenuUI::IsGame = false;
        EXPECT_TRUE(Run(1).empty());  // the menu: nothing comes, the timer waits
        Play();
        const double start = Time::TimeSinceStart();
        std::vector<Spawn> spawns = Run(4.0 * waves - 2 + kFrame);
        ASSERT_EQ(spawns.size(), 2u * waves);
        for (int i = 0; i < 2 * waves; ++i) {
            EXPECT_EQ(spawns[i].name, log::Cat("R0W", i / 2));
            EXPECT_DOUBLE_EQ(spawns[i].t - start, 2.0 * i) << "group " << i;
        }
        EXPECT_EQ(player_->level, 0);  // the level changes in the frame after the last group
        Run(kFrame);
        EXPECT_EQ(player_->level, 1);
        EXPECT_EQ(q->_waveLevel, 1);
        spawns = Run(2);
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_EQ(spawns[0].name, "R1W0");
        EXPECT_DOUBLE_EQ(spawns[0].t - start, 4.0 * waves);
        Destroy(&q->gameObject());
        world_.Frame(kFrame, 0);
        for (Quest* r : records_) Destroy(&r->gameObject());
    }
}

TEST_F(QuestManagerTest, GroupsComeFromTheSpawnPointsInTurnStartingAtTheSecond) {
    // Four groups of two waves; the boss comes out with the third, at its point.
    const char* names[] = {"R0W0", "R0W0", "R0W1", "TheBoss", "R0W1"};
    struct Case {
        int points;
        std::vector<size_t> used;  // spawn point index of each copy, in that order
    } cases[] = {{1, {0, 0, 0, 0, 0}}, {2, {1, 0, 1, 1, 0}}, {3, {1, 2, 0, 0, 1}}};
    for (const Case& c : cases) {
        records_.clear();
        points_.clear();
        Record(2, 1);
        QuestManager* q = Director(c.points);
        Play();
        std::vector<Spawn> spawns = Run(6.5);
        ASSERT_EQ(spawns.size(), 5u) << c.points << " points";
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(spawns[i].name, names[i]);
            EXPECT_EQ(spawns[i].at, points_[c.used[i]]) << c.points << " points, copy " << i;
        }
        Destroy(&q->gameObject());
        Run(kFrame);
        for (Quest* r : records_) Destroy(&r->gameObject());
        MenuUI::IsGame = false;
    }
}

TEST_F(QuestManagerTest, WithoutSpawnPointsNothingComesButTheLevelsGoOn) {
    Record(1);
    Record(1);
    QuestManager* q = Director(0);
    Play();
    EXPECT_TRUE(Run(6.1).empty());
    EXPECT_EQ(player_->level, 2);
    EXPECT_EQ(q->_tempPoint, 0);
}

TEST_F(QuestManagerTest, TheRecordIsTheLevelsOrPastTheTableOneFromEntry55On) {
    struct Case {
        int records;
        int level;
        int lowest;  // the record is drawn from [lowest, highest]
        int highest;
    } cases[] = {
        {10, 3, 3, 3},    {10, 0, 0, 0},    {100, 120, 55, 99},
        {56, 70, 55, 55}, {55, 70, 54, 54},  // [55, 55) is empty: the last record
        {20, 25, 19, 19}, {0, 4, -1, -1},    // no table at all: no record, nothing spawned
    };
    for (const Case& c : cases) {
        records_.clear();
        for (int i = 0; i < c.records; ++i) {
            auto* r = GameObject::Create("Level")->AddComponent<Quest>();
            r->Wave = 1;
            r->WaveTemplates.emplace_back(Group(log::Cat("R", i)));
            records_.push_back(r);
        }
        QuestManager* q = Director();
        player_->level = c.level;
        Play();
        const std::vector<Spawn> first = Run(kFrame);
        EXPECT_EQ(first.size(), c.records > 0 ? 1u : 0u);
        std::set<int> drawn;
        // Past the table every new level draws again.
        for (int i = 0; i < 20; ++i) {
            EXPECT_GE(q->_waveLevel, c.lowest) << c.records << " records, level " << c.level;
            EXPECT_LE(q->_waveLevel, c.highest) << c.records << " records, level " << c.level;
            drawn.insert(q->_waveLevel);
            if (c.level < c.records) break;
            Input::QueueKey("N");
            Run(kFrame);
        }
        if (c.lowest != c.highest) {
            EXPECT_GT(drawn.size(), 5u);
        }
        Destroy(&q->gameObject());
        Run(kFrame);
        for (Quest* r : records_) Destroy(&r->gameObject());
        MenuUI::IsGame = false;
    }
}

TEST_F(QuestManagerTest, TheRecordsTemplatesCarryTheBaseTheWalletTheWheelAndTheDirector) {
    Quest* r = Record(2, 1);
    GameObject* group = r->WaveTemplates[0].Get();
    GameObject* squad = GameObject::Create("Squad", group);
    Enemy* nested = GameObject::Create("Deep", squad)->AddComponent<Enemy>();
    nested->_enemyWarrior = stats_;
    GameObject* hidden = GameObject::Create("Hidden", group);
    hidden->SetActive(false);
    Enemy* inactive = hidden->AddComponent<Enemy>();
    QuestManager* q = Director();
    RandomSpell* wheel = GameObject::Create("Wheel")->AddComponent<RandomSpell>();
    q->_randomSpell = wheel;
    Run(kFrame);
    for (Enemy* e : {group->GetComponentsInChildren<Enemy>(true)[0], nested,
                     r->WaveTemplates[1]->GetComponentsInChildren<Enemy>(true)[0]}) {
        EXPECT_EQ(e->Target.Get(), base_);
        EXPECT_EQ(e->_questManager.Get(), q);
        EXPECT_EQ(e->_wallet.Get(), wallet_);
        EXPECT_EQ(e->DeadParticles.Get(), death_);
        EXPECT_EQ(e->_randomSpell.Get(), wheel);
    }
    EXPECT_FALSE(inactive->Target);  // only active children are wired
    Boss* boss = boss_->GetComponent<Boss>();
    EXPECT_EQ(boss->Target.Get(), base_);
    EXPECT_EQ(boss->_questManager.Get(), q);
    EXPECT_EQ(boss->_wallet.Get(), wallet_);
    // Copies carry what the template holds.
    Play();
    Run(kFrame);
    Enemy* copy = world_.roots().back()->GetComponentInChildren<Enemy>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Target.Get(), base_);
    EXPECT_EQ(copy->_questManager.Get(), q);
    EXPECT_EQ(copy->_randomSpell.Get(), wheel);
}

TEST_F(QuestManagerTest, ABossComesWithTheLastWaveOnlyWhileNoOtherLives) {
    Record(1, 1);  // level 0: group at 0 s (with a boss) and 2 s
    Record(1, 1);  // level 1: 4 s and 6 s
    Record(1, 1);  // level 2: 8 s and 10 s
    QuestManager* q = Director();
    Play();
    std::vector<Spawn> spawns = Run(1);
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(q->_tempBoos, 1);
    // Killed before the wave's second group: that group brings a second boss.
    Boss* first = world_.FindObjectOfType<Boss>();
    first->TakeDamage(1000, 0);
    EXPECT_EQ(q->_tempBoos, 0);
    spawns = Run(2);
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[1].name, "TheBoss");
    EXPECT_EQ(q->_tempBoos, 1);
    // Still alive at the next boss level's last wave: no boss, and the level change keeps
    // the counter.
    spawns = Run(4);
    EXPECT_EQ(player_->level, 2);
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[0].name, "R1W0");
    EXPECT_EQ(spawns[1].name, "R1W0");
    EXPECT_EQ(q->_tempBoos, 1);
    q->BossDead();
    spawns = Run(1.5);
    EXPECT_EQ(player_->level, 2);
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[1].name, "TheBoss");
}

TEST_F(QuestManagerTest, LevelsRiseUntilTheBaseFallsThenTheLastGroupsStillCome) {
    Record(0);  // no waves: complete on the first frame of play
    Record(1);
    Record(2);
    Record(1);
    QuestManager* q = Director();
    Play();
    Run(kFrame);
    EXPECT_EQ(player_->level, 1);
    EXPECT_EQ(Run(kFrame).size(), 1u);  // the next record's first group follows at once
    Run(4);
    EXPECT_EQ(player_->level, 2);
    EXPECT_EQ(Prefs::GetInt("recordLevel"), 2);
    MainBuild::Isdead = true;
    std::vector<Spawn> spawns = Run(10);
    EXPECT_EQ(spawns.size(), 3u);  // the fall stops nothing of the current level
    EXPECT_EQ(player_->level, 2);
    EXPECT_EQ(q->_tempWave, 2);
}

TEST_F(QuestManagerTest, TheDeveloperKeyRaisesTheLevelInTheMenuAndInPlay) {
    Record(2);
    Record(2);
    Record(2);
    QuestManager* q = Director();
    Run(kFrame);
    Input::QueueKey("N");
    EXPECT_TRUE(Run(kFrame).empty());
    EXPECT_EQ(player_->level, 1);
    EXPECT_EQ(q->_waveLevel, 1);
    Play();
    EXPECT_EQ(Run(2.5).size(), 2u);
    Input::QueueKey("N");
    Run(kFrame);
    EXPECT_EQ(player_->level, 2);
    EXPECT_EQ(q->_tempWave, 0);
    EXPECT_EQ(q->_groupCouner, 0);
    const size_t before = world_.FindObjectsOfType<Enemy>().size();
    std::vector<Spawn> spawns = Run(1.6);  // the timer was not reset
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].name, "R2W0");
    EXPECT_EQ(world_.FindObjectsOfType<Enemy>().size(), before + 1);  // the others remain
}

TEST_F(QuestManagerTest, AContinueReplaysTheSameRecordAtTheSameLevelWithoutTheMenu) {
    for (int i = 0; i < 60; ++i) Record(1);
    QuestManager* q = Director();
    player_->level = 70;
    Run(kFrame);
    const int picked = q->_waveLevel;
    ASSERT_GE(picked, 55);
    q->AdsPlayerContinue();
    EXPECT_EQ(Prefs::GetInt("_waveLevelContinue"), picked);
    EXPECT_EQ(Prefs::GetInt("tempLevel"), 70);

    // The reloaded scene.
    Destroy(&q->gameObject());
    Destroy(&player_->gameObject());
    Run(kFrame);
    Prefs::SetInt("TutorialUI", 1);
    {
        World::AwakeBatch batch(world_);
        player_ = GameObject::Create("Player")->AddComponent<PlayerData>();
        GameObject::Create("Menu")->AddComponent<MenuUI>();
    }
    EXPECT_EQ(player_->level, 70);
    QuestManager* again = Director();
    std::vector<Spawn> spawns = Run(kFrame);
    EXPECT_EQ(again->_waveLevel, picked);
    EXPECT_TRUE(MenuUI::IsGame);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].name, log::Cat("R", picked, "W0"));
    EXPECT_FALSE(Prefs::HasKey("_waveLevelContinue"));
    EXPECT_FALSE(Prefs::HasKey("tempLevel"));
}

TEST_F(QuestManagerTest, AContinuedRecordOutsideTheTableIsChosenForTheLevel) {
    Record(1);
    Record(1);
    Prefs::SetInt("_waveLevelContinue", 7);
    player_->level = 1;
    QuestManager* q = Director();
    Run(kFrame);
    EXPECT_EQ(q->_waveLevel, 1);
    EXPECT_FALSE(Prefs::HasKey("_waveLevelContinue"));
}

TEST_F(QuestManagerTest, TheDoubledRewardTextShowsTwiceTheRecordsMoneyInColour) {
    Record(1, 0, 35);
    QuestManager* q = Director();
    auto* label = GameObject::Create("Reward")->AddComponent<Label>();
    q->_moneyReward = label;
    Run(kFrame);
    q->AdsX2WinMoneyText();
    EXPECT_EQ(label->text, "70");
    EXPECT_EQ(label->color, (Color{0.9411765f, 0.45882353f, 1, 1}));
}

TEST_F(QuestManagerTest, RecordsThatWouldReadPastTheirTemplatesAreContentErrors) {
    struct Case {
        int wave;
        int templates;
        int boss;
        bool bossTemplate;
        const char* field;  // the field at fault, or "" when the record is sound
    } cases[] = {{2, 2, 0, false, ""},      {0, 0, 0, false, ""},
                 {1, 3, 1, true, ""},       {3, 2, 0, false, "Wave"},
                 {-1, 1, 0, false, "Wave"}, {1, 1, 1, false, "BossTemplate"}};
    for (const Case& c : cases) {
        auto* r = GameObject::Create("Level")->AddComponent<Quest>();
        r->Wave = c.wave;
        r->Boss = c.boss;
        for (int i = 0; i < c.templates; ++i) r->WaveTemplates.emplace_back(Group("G"));
        if (c.bossTemplate) r->BossTemplate = boss_;
        const auto problem = r->CheckContent();
        EXPECT_EQ(problem ? problem->field : std::string(), c.field)
            << c.wave << " waves, " << c.templates << " templates";
    }
}

// The level table as a level designer writes it: records on objects of the scene, groups,
// stat assets and the boss as templates.
class QuestManagerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticRegistry::ResetAll();
        Prefs::SetInt("firstStart", 1);
        Prefs::SetInt("TutorialUI", 1);
        SceneManager::Reset();
        SceneManager::SetContent(&content_);
        SceneManager::LoadScene(0);
        Frame();
    }
    void TearDown() override {
        SceneManager::Reset();
        SceneManager::SetContent(nullptr);
        StaticRegistry::ResetAll();
    }
    void Frame() { world_.Frame(1.0 / 64, 0); }
    static QuestManager& Director() { return *FindObjectOfType<QuestManager>(); }

    test::TempStore store_;
    World world_;
    Content content_{std::filesystem::path(KW_TEST_SOURCE_DIR) / "tests/battle/wavecontent"};
};

TEST_F(QuestManagerSceneTest, ASceneTableSpawnsItsGroupsAndAContinueReplaysTheBossLevel) {
    EXPECT_EQ(Director()._waveLevel, 0);
    EXPECT_FALSE(MenuUI::IsGame);
    FindObjectOfType<MenuUI>()->StartGame();
    Frame();
    std::vector<Enemy*> enemies = FindObjectsOfType<Enemy>();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->_health, 50);  // 40 and a quarter more, from the stat template
    EXPECT_EQ(enemies[0]->gameObject().parent()->transform.Position(), (Vec3{5, 0, 40}));
    EXPECT_EQ(enemies[0]->Target.Get(), GameObject::Find("/Field/Base"));
    for (int i = 0; i < 64 * 3; ++i) Frame();  // the first level's two groups, then level 2
    EXPECT_EQ(FindObjectOfType<PlayerData>()->level, 1);
    for (int i = 0; i < 64 * 6; ++i) Frame();  // the boss comes with the second wave, at 8 s
    ASSERT_NE(FindObjectOfType<Boss>(), nullptr);
    EXPECT_EQ(Director()._tempBoos, 1);

    Director().AdsPlayerContinue();
    Frame();  // the scene reloads at the end of the frame
    Frame();  // and starts: straight into play, the same record from its first wave
    EXPECT_TRUE(MenuUI::IsGame);
    EXPECT_EQ(Director()._waveLevel, 1);
    EXPECT_EQ(Director()._tempBoos, 0);
    EXPECT_EQ(FindObjectOfType<PlayerData>()->level, 1);
    EXPECT_EQ(FindObjectsOfType<Enemy>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<Boss>(), nullptr);
    EXPECT_FALSE(Prefs::HasKey("_waveLevelContinue"));
}

TEST_F(QuestManagerSceneTest, ARecordWithMoreWavesThanTemplatesStopsTheLoad) {
    try {
        SceneLoader::Load(content_, "waves_bad");
        FAIL() << "the load went through";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Quest.Wave"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kw
