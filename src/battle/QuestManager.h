#pragma once
// The wave director. It picks the level table's record for the player's level, sends that
// record's groups two seconds apart from the spawn points in turn (every wave twice), sends
// the boss with the last wave of a boss level, and moves the run on to the next level as
// soon as the last group is out while the base stands. It also serves the
// continue-after-death advert and the reward window's doubled money text.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class GameUI;
class Label;
class MainBuild;
class MenuUI;
class ParticleEffect;
class PlayerData;
class Quest;
class RandomSpell;
class Wallet;

class QuestManager : public Component {
public:
    // Seconds between two groups.
    static constexpr float kGroupInterval = 2.0f;
    // Past the end of the table the run draws records from this entry to the last.
    static constexpr int kFirstRepeatRecord = 55;

    // The point every enemy and boss walks to: the base.
    Ref<GameObject> Target;
    // The money line of the level-reward window.
    Ref<Label> _moneyReward;
    // The spawn points, used in turn.
    std::vector<Ref<GameObject>> _points;
    // The shared death effect handed to every enemy.
    Ref<ParticleEffect> deadParticles;
    // The spell wheel, handed to every enemy (it counts their kills).
    Ref<RandomSpell> _randomSpell;
    // The level table, one record per level in order.
    std::vector<Ref<Quest>> _quest;
    // The base, the HUD and the menu, looked up at start (the menu starts a continued game).
    Ref<MainBuild> _mainBuild;
    Ref<GameUI> _gameUI;
    Ref<MenuUI> _menuUI;
    // Index of the wave being spawned.
    int _tempWave = 0;
    // Bosses spawned and not yet killed.
    int _tempBoos = 0;
    // The player record (looked up at start).
    Ref<PlayerData> _playerData;
    // Groups of the current wave already out (0, 1 or 2).
    int _groupCouner = 0;
    // Seconds to the next group; 0 at first, so the first group comes on the first frame.
    float _groupTimer = 0;
    // Index of the spawn point used last.
    int _tempPoint = 0;
    // Looked up at start and handed to every enemy and the boss.
    Ref<Wallet> _wallet;
    // Index into _quest of the record being played.
    int _waveLevel = 0;

    // After the continue advert: saves the leave time and the research countdowns, keeps
    // the record and the level, and reloads into play.
    void AdsPlayerContinue();
    // Shows twice the record's money, in colour, on the reward window.
    void AdsX2WinMoneyText();
    // Frees the boss counter: the next boss level sends its boss again.
    void BossDead();
    // Picks the record for the player's level (past the table: a random one from entry 55).
    void CheckWaveLevel();
    // Writes the base, the wallet, the wheel and this director into the record's templates.
    void SetEnemyTarget();
    // Moves on to the next level once the last wave is out and the base stands.
    void PlayerWinner();
    // The record being played, or null when the table has no such entry.
    Quest* CurrentQuest() const;

    void Start() override;
    void Update() override;
    // Every listed record and spawn point exists.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    void NextLevel();
    void SpawnGroup(const Quest& quest);

    bool warnedNoRecord_ = false;
    bool warnedNoPoint_ = false;
};

}  // namespace kw
