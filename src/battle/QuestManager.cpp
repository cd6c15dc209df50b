/*
 * Directs the battle: it picks a level record, wires that record's templates, and copies them onto
 * the spawn points wave by wave. Update drives a small state machine over the wave number, the
 * groups sent in the wave and the group timer; when the last wave is out, NextLevel raises the
 * player's level and starts over. Choosing a record must be followed by SetEnemyTarget, since the
 * templates carry the references their units need. A continue after death passes through stored
 * preferences and a scene reload, and Start picks it up.
 */
#include "battle/QuestManager.h"

#include <cstdint>
#include <functional>
#include <string>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/MainBuild.h"
#include "battle/PlayerData.h"
#include "battle/Quest.h"
#include "economy/SaveTimers.h"
#include "economy/Wallet.h"
#include "flow/GameUI.h"
#include "flow/MenuUI.h"
#include "host/core/Input.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/ParticleEffect.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TraceWriter.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Label.h"
#include "spells/RandomSpell.h"

namespace kw {

namespace {

// This key holds the record and is consumed by Start; the level key below is consumed by
// PlayerData's Awake. The two can differ, because high levels play a randomly chosen record.
const char* const kContinueRecordKey = "_waveLevelContinue";
const char* const kContinueLevelKey = "tempLevel";
const Color kDoubledMoneyColor{0.9411765f, 0.45882353f, 1, 1};  // (240, 117, 255)

// Every Enemy on a template's root and on its active children, at any depth. Templates
// never count as active in the scene, so the children's own flags decide.
void ForEachEnemy(GameObject& object, const std::function<void(Enemy&)>& visit) {
    // The root's own active flag is not tested, only that of the children; an inactive child hides
    // its whole subtree from the visit.
    for (Enemy* enemy : object.GetComponents<Enemy>()) visit(*enemy);
    for (const auto& child : object.children()) {
        if (child->activeSelf()) ForEachEnemy(*child, visit);
    }
}

}  // namespace

void QuestManager::Start() {
    _playerData = FindObjectOfType<PlayerData>();
    _wallet = FindObjectOfType<Wallet>();
    _gameUI = FindObjectOfType<GameUI>();
    _menuUI = FindObjectOfType<MenuUI>();
    _mainBuild = FindObjectOfType<MainBuild>();
    if (!_playerData) log::Warning("QuestManager: no PlayerData in the scene; levels stay at 0");
    if (Prefs::HasKey(kContinueRecordKey)) {
        // A continue after death: the same record again, straight into play.
        _waveLevel = Prefs::GetInt(kContinueRecordKey);
        // The table may be shorter than when the record was stored, so the index is checked before
        // it is used.
        if (_waveLevel < 0 || static_cast<size_t>(_waveLevel) >= _quest.size()) {
            log::Warning(log::Cat("QuestManager: the continued record ", _waveLevel,
                                  " is not in the table of ", _quest.size(),
                                  "; the record is chosen for the level"));
            CheckWaveLevel();
        }
        if (MenuUI* menu = _menuUI.Get()) {
            menu->StartGame();
        } else {
            log::Warning("QuestManager: no MenuUI to start the continued game");
        }
        // Removed once used, so the next scene load chooses its record from the level again.
        Prefs::DeleteKey(kContinueRecordKey);
    } else {
        CheckWaveLevel();
    }
    // Comes last: it needs both the chosen record and the wallet found above.
    SetEnemyTarget();
}

void QuestManager::Update() {
    if (Input::GetKeyDown("N")) NextLevel();  // the developer key, in the menu as in play
    if (!MenuUI::IsGame) return;
    // Runs only while play is on, so the menu holds the wave schedule where it is.
    _groupTimer -= Time::DeltaTime();
    Quest* quest = CurrentQuest();
    if (!quest) {
        if (!warnedNoRecord_) {
            log::Warning(log::Cat("QuestManager: no record ", _waveLevel, " in the table of ",
                                  _quest.size(), "; nothing is spawned"));
            warnedNoRecord_ = true;
        }
        return;
    }
    // Each wave sends two groups. After the second, the count is 2, and the next frame moves to
    // the next wave; the group timer is not touched, so the usual interval also separates waves.
    if (_groupCouner > 1) {
        // Both groups of the wave are out: on to the next wave, no group this frame.
        _tempWave += 1;
        _groupCouner = 0;
    } else if (_groupTimer <= 0 && _tempWave < quest->Wave) {
        SpawnGroup(*quest);
    }
    // Checked in the same frame that moves past the last wave, so the level rises once all its
    // groups are out, whether or not their enemies are dead.
    PlayerWinner();
}

// Sends one group from the next spawn point, and the boss when it is due. A missing point or
// template skips the copy but still counts as a group, so a content gap can't stall the level.
void QuestManager::SpawnGroup(const Quest& quest) {
    _tempPoint += 1;
    // Points are used in turn across waves and levels: with three points, 2 is followed by 0. An
    // empty list gives 0, which the bounds check below turns into no point.
    if (_tempPoint >= static_cast<int>(_points.size())) _tempPoint = 0;
    GameObject* point = static_cast<size_t>(_tempPoint) < _points.size()
                            ? _points[static_cast<size_t>(_tempPoint)].Get()
                            : nullptr;
    if (!point && !warnedNoPoint_) {
        log::Warning(log::Cat("QuestManager: no spawn point ", _tempPoint, " of ", _points.size(),
                              "; groups there are not spawned"));
        warnedNoPoint_ = true;
    }
    if (point) {
        const size_t wave = static_cast<size_t>(_tempWave);
        GameObject* group =
            wave < quest.WaveTemplates.size() ? quest.WaveTemplates[wave].Get() : nullptr;
        if (!group) {
            log::Warning(log::Cat("QuestManager: record ", _waveLevel, " has no template for wave ",
                                  _tempWave));
        } else {
            GameObject* copy = Instantiate(*group, point->transform.Position(), Quat{});
            if (TraceWriter* t = Trace()) {
                t->Event("spawn", {{"kind", "group"},
                                   {"object", copy->Path()},
                                   {"record", _waveLevel},
                                   {"wave", _tempWave},
                                   {"point", _tempPoint}});
            }
        }
    }
    _groupCouner += 1;
    // Reloaded even when nothing was copied, which keeps the rhythm of the following groups.
    _groupTimer = kGroupInterval;
    // The boss comes with the last wave, unless an earlier boss still lives.
    if (quest.Boss >= 1 && _tempWave == quest.Wave - 1 && _tempBoos <= 0 && point) {
        GameObject* bossTemplate = quest.BossTemplate.Get();
        if (!bossTemplate) {
            log::Warning(
                log::Cat("QuestManager: boss record ", _waveLevel, " has no BossTemplate"));
            return;
        }
        GameObject* boss = Instantiate(*bossTemplate, point->transform.Position(), Quat{});
        // Counted until BossDead clears it, so the wave's second group doesn't bring a second boss
        // while this one lives.
        _tempBoos += 1;
        if (TraceWriter* t = Trace()) {
            t->Event("spawn", {{"kind", "boss"},
                               {"object", boss->Path()},
                               {"record", _waveLevel},
                               {"point", _tempPoint}});
        }
    }
}

// Advances the level when the wave number has reached the record's wave count. With the base
// fallen it does nothing; Update then sends no more groups either, since its own test needs a
// lower wave number.
void QuestManager::PlayerWinner() {
    Quest* quest = CurrentQuest();
    if (quest && _tempWave == quest->Wave && !MainBuild::Isdead) NextLevel();
}

void QuestManager::NextLevel() {
    // The level must rise first, because CheckWaveLevel reads it to choose the record.
    if (PlayerData* player = _playerData.Get()) player->SetLevel();
    CheckWaveLevel();
    // Only the wave progress restarts. `_tempBoos` stays, so a boss still alive from the last
    // level holds back the next one, and the group timer runs on.
    _groupCouner = 0;
    _tempWave = 0;
    SetEnemyTarget();
    if (TraceWriter* t = Trace()) t->Event("quest", {{"index", _waveLevel}});
}

// Maps the player's level to a table entry. Levels inside the table play their own record: level
// 12 plays entry 12. Beyond its end, a long table repeats a random late entry, while a table of 40
// keeps playing entry 39. An empty table can't yield a valid index, and CurrentQuest then returns
// null.
void QuestManager::CheckWaveLevel() {
    const int count = static_cast<int>(_quest.size());
    PlayerData* player = _playerData.Get();
    const int level = player ? player->level : 0;
    if (level < count) {
        _waveLevel = level < 0 ? 0 : level;
    } else if (count > kFirstRepeatRecord) {
        _waveLevel = Random::Range(kFirstRepeatRecord, count);
    } else {
        _waveLevel = count - 1;  // too short a table to repeat from entry 55: its last record
    }
}

// Writes the scene references into the current record's templates before they are copied. Groups
// already on the field are not visited.
void QuestManager::SetEnemyTarget() {
    Quest* quest = CurrentQuest();
    if (!quest) return;
    for (const Ref<GameObject>& group : quest->WaveTemplates) {
        GameObject* groupObject = group.Get();
        if (!groupObject) continue;
        ForEachEnemy(*groupObject, [this](Enemy& enemy) {
            enemy.Target = Target;
            enemy._questManager = this;
            enemy._wallet = _wallet;
            enemy._randomSpell = _randomSpell;
            enemy.DeadParticles = deadParticles;
        });
    }
    // The enemies are wired by now, so a missing boss ends only this last part.
    if (quest->Boss >= 1) {
        GameObject* bossObject = quest->BossTemplate.Get();
        Boss* boss = bossObject ? bossObject->GetComponent<Boss>() : nullptr;
        if (!boss) {
            log::Warning(
                log::Cat("QuestManager: boss record ", _waveLevel, " has no Boss to wire"));
            return;
        }
        boss->Target = Target;
        boss->_wallet = _wallet;
        boss->_questManager = this;
    }
}

// Returns null for an index outside the table or an unset entry; callers must test for it.
Quest* QuestManager::CurrentQuest() const {
    if (_waveLevel < 0 || static_cast<size_t>(_waveLevel) >= _quest.size()) return nullptr;
    return _quest[static_cast<size_t>(_waveLevel)].Get();
}

void QuestManager::AdsPlayerContinue() {
    // Like every other scene change of the loop: without the leave time and the countdowns
    // the reloaded scene would start each research again from its last saved time, and with
    // the keep falling every minute or so a long research would never finish.
    SaveTimers::SaveBeforeSceneChange("QuestManager");
    // Stores the record itself, not just the level, because choosing again could draw a different
    // one. Both values must be written before the scene is loaded.
    Prefs::SetInt(kContinueRecordKey, _waveLevel);
    if (PlayerData* player = _playerData.Get()) {
        Prefs::SetInt(kContinueLevelKey, player->level);
    } else {
        log::Warning("QuestManager: no PlayerData, so the continue starts from level 0");
    }
    SceneManager::LoadScene(0);
}

// Changes only the label's text and color; no money is paid here.
void QuestManager::AdsX2WinMoneyText() {
    Quest* quest = CurrentQuest();
    Label* label = _moneyReward.Get();
    if (!quest || !label) {
        log::Warning("QuestManager: no record or no _moneyReward label for the doubled money");
        return;
    }
    // Doubled in 64 bits, so a large reward can't overflow int.
    label->text = std::to_string(int64_t{2} * quest->money);
    label->color = kDoubledMoneyColor;
}

void QuestManager::BossDead() {
    // Lets the next boss level spawn its boss; until then SpawnGroup holds it back.
    _tempBoos = 0;
}

// Only unset entries are reported; empty lists pass and are handled while the game runs.
std::optional<ContentProblem> QuestManager::CheckContent() const {
    for (size_t i = 0; i < _quest.size(); ++i) {
        if (!_quest[i]) return ContentProblem{"_quest", log::Cat("entry ", i, " is not set")};
    }
    for (size_t i = 0; i < _points.size(); ++i) {
        if (!_points[i]) return ContentProblem{"_points", log::Cat("entry ", i, " is not set")};
    }
    return std::nullopt;
}

void QuestManager::Reflect(TypeBuilder& t) {
    t.Field("Target", &QuestManager::Target);
    t.Field("_moneyReward", &QuestManager::_moneyReward);
    t.Field("_points", &QuestManager::_points);
    t.Field("deadParticles", &QuestManager::deadParticles);
    t.Field("_randomSpell", &QuestManager::_randomSpell);
    t.Field("_quest", &QuestManager::_quest);
    t.Field("_mainBuild", &QuestManager::_mainBuild);
    t.Field("_gameUI", &QuestManager::_gameUI);
    t.Field("_menuUI", &QuestManager::_menuUI);
    t.Field("_tempWave", &QuestManager::_tempWave);
    t.Field("_tempBoos", &QuestManager::_tempBoos);
    t.Field("_playerData", &QuestManager::_playerData);
    t.Field("_groupCouner", &QuestManager::_groupCouner);
    t.Field("_groupTimer", &QuestManager::_groupTimer);
    t.Field("_tempPoint", &QuestManager::_tempPoint);
    t.Field("_wallet", &QuestManager::_wallet);
    t.Field("_waveLevel", &QuestManager::_waveLevel);
    t.Method("AdsPlayerContinue", &QuestManager::AdsPlayerContinue);
    t.Method("AdsX2WinMoneyText", &QuestManager::AdsX2WinMoneyText);
    t.Method("BossDead", &QuestManager::BossDead);
    t.Method("CheckWaveLevel", &QuestManager::CheckWaveLevel);
    t.Method("SetEnemyTarget", &QuestManager::SetEnemyTarget);
    t.Method("PlayerWinner", &QuestManager::PlayerWinner);
}

KW_COMPONENT(QuestManager)

}  // namespace kw
