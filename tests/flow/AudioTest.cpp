// Sound effects by number (and numbers outside the table), the sound switch, and music
// that starts after a delay.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/AudioManager.h"
#include "flow/MusicDelay.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"

namespace kw {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* menu = GameObject::Create("Menu");
        audio = menu->AddComponent<AudioManager>();
        for (int i = 0; i < AudioManager::kSfxCount; ++i) {
            SoundSource* s = Source("Sfx" + std::to_string(i), menu);
            sfx.push_back(s);
            audio->Sfx.emplace_back(i == 3 ? nullptr : s);  // an unused number left empty
        }
    }
    void TearDown() override { Time::SetTimeScale(1); }
    static SoundSource* Source(const std::string& name, GameObject* parent = nullptr) {
        auto* s = GameObject::Create(name, parent)->AddComponent<SoundSource>();
        s->clip = name;
        return s;
    }
    std::vector<size_t> Plays() const {
        std::vector<size_t> out;
        for (SoundSource* s : sfx) out.push_back(s->Plays().size());
        return out;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(0.1, 0);
    }

    World world;
    AudioManager* audio = nullptr;
    std::vector<SoundSource*> sfx;
};

TEST_F(AudioTest, EachNumberPlaysItsOwnEffectFromTheBeginning) {
    for (int id : {1, 2, 4, 7, 8, 10, 11, 12, 0}) {
        SCOPED_TRACE(id);
        const std::vector<size_t> before = Plays();
        audio->SFXPlay(id);
        std::vector<size_t> expected = before;
        ++expected[static_cast<size_t>(id)];
        EXPECT_EQ(Plays(), expected);
        EXPECT_TRUE(sfx[static_cast<size_t>(id)]->isPlaying());
    }
    Run(1);
    audio->SFXPlay(10);  // again while it plays: started over
    EXPECT_EQ(sfx[10]->Plays().size(), 2u);
    EXPECT_EQ(sfx[10]->Plays().back().time, Time::TimeSinceStart());
}

TEST_F(AudioTest, ANumberOutsideTheTableLogsOneLineAndPlaysNothing) {
    const std::vector<size_t> before = Plays();
    for (int id : {-1, 13, 1000, 3}) {  // 3: inside, but left empty
        SCOPED_TRACE(id);
        testing::internal::CaptureStderr();
        audio->SFXPlay(id);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find(std::to_string(id)), std::string::npos) << logged;
    }
    EXPECT_EQ(Plays(), before);
}

TEST_F(AudioTest, TheSwitchMutesExactlyTheSourcesThatExistAtTheCall) {
    GameObject* off = GameObject::Create("Off");
    SoundSource* hidden = Source("Hidden", off);
    off->SetActive(false);
    audio->MuteAudio(true);
    for (SoundSource* s : sfx) EXPECT_TRUE(s->mute);
    EXPECT_FALSE(hidden->mute);  // on an inactive object: not found
    EXPECT_EQ(audio->_audios.size(), sfx.size());

    SoundSource* later = Source("Later");  // a unit spawned after the switch
    EXPECT_FALSE(later->mute);
    later->mute = true;
    sfx[0]->gameObject().SetActive(false);
    audio->MuteAudio(false);
    EXPECT_FALSE(later->mute);
    EXPECT_TRUE(sfx[0]->mute);  // inactive at the call: left as it was
    EXPECT_FALSE(sfx[1]->mute);
    EXPECT_EQ(audio->_audios.size(), sfx.size());  // 12 effects and the later one
}

TEST_F(AudioTest, MusicStartsAfterItsDelayInGameTimeOncePerCall) {
    SoundSource* music = Source("Music");
    auto* delay = music->gameObject().AddComponent<MusicDelay>();
    delay->_delayTimer = 1.0f;
    Run(1);
    delay->StartMusic();
    Run(5);
    Time::SetTimeScale(0);  // paused: the wait holds
    Run(20);
    EXPECT_TRUE(music->Plays().empty());
    Time::SetTimeScale(1);
    delay->StartMusic();  // a second wait, on top of the first
    Run(4);
    EXPECT_TRUE(music->Plays().empty());
    Run(1);
    EXPECT_EQ(music->Plays().size(), 1u);
    Run(5);
    EXPECT_EQ(music->Plays().size(), 2u);
    Run(20);
    EXPECT_EQ(music->Plays().size(), 2u);
}

}  // namespace
}  // namespace kw
