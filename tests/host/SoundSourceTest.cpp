// SoundSource: playing, stopping, clip length in unscaled time, looping, muting, one-shots
// and the record of plays.

#include <gtest/gtest.h>

#include <string>

#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"

namespace kw {
namespace {

class SoundSourceTest : public ::testing::Test {
protected:
    void TearDown() override { Time::SetTimeScale(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0, 0);
    }
    SoundSource* MakeSource(const std::string& clip, float length) {
        auto* s = GameObject::Create("horn")->AddComponent<SoundSource>();
        s->clip = clip;
        s->clipLength = length;
        return s;
    }
    World world;
};

TEST_F(SoundSourceTest, AClipStopsAfterItsLengthInUnscaledTimeUnlessItLoops) {
    struct Case {
        const char* what;
        float scale;
        bool loop;
        bool playingAfter35;  // frames at 60 Hz, clip of 0.5 s (30 frames)
    } cases[] = {
        {"plain", 1, false, false},
        {"paused game: sound goes on and ends", 0, false, false},
        {"double speed: ends on unscaled time", 2, false, false},
        {"looping", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time::SetTimeScale(c.scale);
        SoundSource* s = MakeSource("horn", 0.5f);
        s->loop = c.loop;
        s->Play();
        Frames(28);
        EXPECT_TRUE(s->isPlaying());
        Frames(7);
        EXPECT_EQ(s->isPlaying(), c.playingAfter35);
        s->Stop();
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(SoundSourceTest, TurningLoopOffLetsThePassInProgressFinish) {
    SoundSource* s = MakeSource("engine", 0.5f);
    s->loop = true;
    s->Play();
    Frames(40);  // 0.67 s: in the second pass, which ends at 1.0 s
    s->loop = false;
    Frames(15);  // 0.92 s
    EXPECT_TRUE(s->isPlaying());
    Frames(10);  // 1.08 s
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundSourceTest, PlaysAreRecordedWithGameTimeMuteAndOneShots) {
    Time::SetTimeScale(2);
    SoundSource* s = MakeSource("music", 10);
    Frames(30);  // game time 1 s
    s->mute = true;
    s->volume = 0.25f;
    s->Play();
    s->PlayOneShot("coin");
    EXPECT_TRUE(s->isPlaying());  // muted still plays, silently
    s->Stop();
    s->PlayOneShot("coin");  // one-shots do not need the clip to play
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot("");
    s->clip = "";
    s->Play();  // no clip: only a log line

    const auto& plays = s->Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "music");
    EXPECT_FALSE(plays[0].oneShot);
    EXPECT_TRUE(plays[0].muted);
    EXPECT_EQ(plays[0].volume, 0.25f);
    EXPECT_NEAR(plays[0].time, 1.0, 1e-6);
    EXPECT_EQ(plays[1].clip, "coin");
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_EQ(plays[2].clip, "coin");
}

TEST_F(SoundSourceTest, PlayOnAwakePlaysOnEveryEnableAndDisablingStops) {
    SoundSource* s = nullptr;
    {
        World::AwakeBatch batch(world);  // fields set before it wakes, as a scene load does
        s = MakeSource("bell", 5);
        s->playOnAwake = true;
    }
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // inactive: only a log line
    s->PlayOneShot("ding");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->Plays().size(), 1u);
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->Plays().size(), 2u);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundSourceTest, ContentCheckNamesTheBadField) {
    SoundSource* s = MakeSource("horn", 1);
    struct Case {
        float length, volume;
        const char* field;  // null: fine
    } cases[] = {{1, 1, nullptr},       {0.1f, 0, nullptr},  {0, 1, "clipLength"},
                 {-1, 1, "clipLength"}, {1, 1.5f, "volume"}, {1, -0.1f, "volume"}};
    for (const Case& c : cases) {
        s->clipLength = c.length;
        s->volume = c.volume;
        auto problem = s->CheckContent();
        EXPECT_EQ(problem ? problem->field : "", c.field ? c.field : "")
            << c.length << " " << c.volume;
    }
}

}  // namespace
}  // namespace kw
