// The run's level and the record level.

#include <gtest/gtest.h>

#include "battle/PlayerData.h"
#include "host/core/World.h"
#include "host/platform/Prefs.h"
#include "support/TempStore.h"

namespace kw {
namespace {

class PlayerDataTest : public ::testing::Test {
protected:
    PlayerData* Make() { return GameObject::Create("Player")->AddComponent<PlayerData>(); }

    test::TempStore store_;
    World world_;
};

TEST_F(PlayerDataTest, AFreshInstallStartsAtLevelZeroWithRecordZero) {
    PlayerData* p = Make();
    EXPECT_EQ(p->GetLevel(), 0);
    EXPECT_EQ(p->GetRecordLevel(), 0);
    EXPECT_FALSE(Prefs::HasKey("recordLevel"));
}

TEST_F(PlayerDataTest, TheRecordRisesAndIsSavedOnlyWhenBeaten) {
    Prefs::SetInt("recordLevel", 5);
    PlayerData* p = Make();
    std::vector<std::pair<int, int>> heard;  // level and record as a listener sees them
    p->LevelChange.AddListener([&](int level) { heard.emplace_back(level, p->recordLevel); });
    for (int i = 0; i < 7; ++i) p->SetLevel();
    EXPECT_EQ(p->GetLevel(), 7);
    EXPECT_EQ(Prefs::GetInt("recordLevel"), 7);
    ASSERT_EQ(heard.size(), 7u);
    EXPECT_EQ(heard[5], std::make_pair(6, 5));  // the level is raised before the record
    // A later run that ends at level 3 leaves the record at 7.
    PlayerData* later = Make();
    for (int i = 0; i < 3; ++i) later->SetLevel();
    EXPECT_EQ(Prefs::GetInt("recordLevel"), 7);
    EXPECT_EQ(later->GetRecordLevel(), 7);
}

TEST_F(PlayerDataTest, AHandedOverLevelIsConsumedByExactlyOneCreation) {
    Prefs::SetInt("tempLevel", 9);
    EXPECT_EQ(Make()->GetLevel(), 9);
    EXPECT_FALSE(Prefs::HasKey("tempLevel"));
    EXPECT_EQ(Make()->GetLevel(), 0);
}

// A handed-over level at the int limit stays there at the next level, as does the record.
TEST_F(PlayerDataTest, TheLevelStepStopsAtTheIntLimit) {
    Prefs::SetInt("tempLevel", 2147483647);
    PlayerData* p = Make();
    p->SetLevel();
    EXPECT_EQ(p->GetLevel(), 2147483647);
    EXPECT_EQ(Prefs::GetInt("recordLevel"), 2147483647);
}

}  // namespace
}  // namespace kw
