// The audio output against SDL's disk driver, which writes the mixed sound to a file: what a
// player would hear, as samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "render/AudioOut.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

constexpr int kOutRate = 44100;  // the mixer's output: 16-bit stereo
constexpr int16_t kLoud = 1000;

void WriteU32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void WriteU16(std::ofstream& out, uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

// A 22050 Hz mono 16-bit square wave of `seconds`, as the clips are stored.
void WriteTone(const fs::path& file, double seconds, int16_t amplitude = 8000) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    WriteU32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    WriteU32(out, 16);
    WriteU16(out, 1);  // PCM
    WriteU16(out, 1);  // mono
    WriteU32(out, rate);
    WriteU32(out, rate * 2);
    WriteU16(out, 2);
    WriteU16(out, 16);
    out.write("data", 4);
    WriteU32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        WriteU16(out, static_cast<uint16_t>((i / 25) % 2 ? amplitude : -amplitude));
    }
}

std::vector<int16_t> ReadSamples(const fs::path& file, size_t fromByte = 0) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(fromByte));
    std::vector<int16_t> samples;
    int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    return samples;
}

int Peak(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

// One source in a world, a clip folder with one tone, and the disk driver writing to a file.
class AudioOutTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kw_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sounds" / "sfx");
        WriteTone(dir_ / "sounds" / "sfx" / "tone.wav", 1.0);
        disk_ = dir_ / "out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", disk_.c_str(), 1);
        speaker_ = GameObject::Create("Speaker");
        source_ = speaker_->AddComponent<SoundSource>();
        source_->clip = "sfx/tone";
        source_->clipLength = 1;
        out_ = std::make_unique<AudioOut>(dir_);
        if (!out_->open()) GTEST_SKIP() << "the disk audio driver did not open";
    }
    void TearDown() override {
        out_.reset();
        fs::remove_all(dir_);
    }

    // Runs frames with a Sync after each, for about `seconds` of wall time (the disk driver
    // writes at the pace a sound card plays).
    void Pump(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            world_.Frame(0.01, time_ += 0.01);
            out_->Sync(world_);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The bytes the driver has written so far.
    size_t Written() const {
        std::error_code ec;
        const auto size = fs::file_size(disk_, ec);
        return ec ? 0 : static_cast<size_t>(size);
    }
    // Closes the device (flushing the file) and reads what it wrote.
    std::vector<int16_t> Close() {
        out_.reset();
        return ReadSamples(disk_);
    }
    static size_t Samples(double seconds) { return static_cast<size_t>(seconds * kOutRate) * 2; }

    World world_;
    double time_ = 0;
    fs::path dir_, disk_;
    GameObject* speaker_ = nullptr;
    SoundSource* source_ = nullptr;
    std::unique_ptr<AudioOut> out_;
};

TEST_F(AudioOutTest, PlayIsSilentBeforeAndSoundsAfter) {
    Pump(0.25);
    const size_t before = Written();
    source_->Play();
    out_->Sync(world_);
    Pump(0.3);
    const std::vector<int16_t> s = Close();
    ASSERT_GT(before, 0u);
    ASSERT_GT(s.size(), before / 2 + Samples(0.1));
    EXPECT_EQ(Peak(s, 0, before / 2), 0) << "sound before the play";
    EXPECT_GT(Peak(s, before / 2), kLoud) << "no sound after the play";
}

TEST_F(AudioOutTest, MutedSourceIsSilentButKeepsPlaying) {
    source_->loop = true;
    source_->mute = true;
    source_->Play();
    Pump(0.3);
    EXPECT_TRUE(source_->isPlaying());
    const size_t muted = Written();
    source_->mute = false;  // the same pass carries on, now heard
    Pump(0.3);
    const std::vector<int16_t> s = Close();
    EXPECT_EQ(Peak(s, 0, muted / 2), 0);
    EXPECT_GT(Peak(s, muted / 2), kLoud);
}

// A looping clip goes quiet when its source stops playing, whichever way it stops.
TEST_F(AudioOutTest, LoopEndsWithItsSource) {
    const std::vector<std::pair<const char*, std::function<void(AudioOutTest&)>>> endings = {
        {"Stop", [](AudioOutTest& t) { t.source_->Stop(); }},
        {"object deactivated", [](AudioOutTest& t) { t.speaker_->SetActive(false); }},
        {"object destroyed", [](AudioOutTest& t) { t.world_.Destroy(t.speaker_); }},
    };
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        TearDown();
        SetUp();
        source_->clipLength = 0.05f;  // shorter than the file: only the channel's loop counts
        source_->loop = true;
        source_->Play();
        Pump(0.3);
        end(*this);
        Pump(0.15);  // lets the last mixed buffers out
        const size_t ended = Written();
        Pump(0.3);
        const std::vector<int16_t> s = Close();
        EXPECT_GT(Peak(s, 0, ended / 2), kLoud);
        EXPECT_EQ(Peak(s, ended / 2), 0) << "the loop went on";
    }
}

// Two loud clips at once would pass full scale: the mix levels them so that nothing is cut
// flat, and both are still heard at a good level.
TEST_F(AudioOutTest, LoudClipsTogetherStayUnderFullScale) {
    WriteTone(dir_ / "sounds" / "sfx" / "loud.wav", 1.0, 24000);
    source_->clip = "sfx/loud";
    SoundSource* second = GameObject::Create("Second")->AddComponent<SoundSource>();
    second->clip = "sfx/loud";
    second->clipLength = 1;
    source_->Play();
    second->Play();
    out_->Sync(world_);
    Pump(0.5);
    const std::vector<int16_t> s = Close();
    size_t clipped = 0;
    for (int16_t v : s) clipped += (v >= 32767 || v <= -32767) ? 1 : 0;
    EXPECT_EQ(clipped, 0u);
    EXPECT_GT(Peak(s), 24000) << "levelled too far down";
}

// The samples of a 16-bit PCM WAV file (its data chunk).
std::vector<int16_t> ReadWav(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        return v;
    };
    std::vector<int16_t> samples;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        if (std::string(bytes.data() + at, 4) == "data") {
            for (size_t i = at + 8; i + 1 < std::min(bytes.size(), at + 8 + size); i += 2) {
                samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                       (static_cast<uint8_t>(bytes[i + 1]) << 8)));
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

// The effects share one loudness (RMS -22 dBFS, or their peak at -9 dBFS where that comes
// first, as scripts/make-sounds.sh makes them), so no effect stands out of the mix.
TEST(ContentSounds, EffectsShareOneLoudness) {
    const fs::path sfx = fs::path(KW_TEST_SOURCE_DIR) / "content" / "sounds" / "sfx";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(sfx)) {
        if (entry.path().extension() != ".wav") continue;
        ++files;
        const std::vector<int16_t> s = ReadWav(entry.path());
        ASSERT_FALSE(s.empty()) << entry.path();
        double power = 0;
        for (int16_t v : s) power += static_cast<double>(v) * v;
        const double rmsDb =
            10 * std::log10(power / static_cast<double>(s.size()) / (32768.0 * 32768.0));
        const double peakDb = 20 * std::log10(Peak(s) / 32768.0);
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_LE(peakDb, -9 + 0.05);
        if (peakDb < -9 - 0.1) {
            EXPECT_NEAR(rmsDb, -22, 0.2);
        }
    }
    EXPECT_GT(files, 0);
}

// Every clip the content names has its file.
TEST(ContentSounds, EveryClipHasAFile) {
    const fs::path content = fs::path(KW_TEST_SOURCE_DIR) / "content";
    std::set<std::string> clips;
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (const auto& [key, value] : j.items()) {
                if (key == "clip" && value.is_string()) clips.insert(value.get<std::string>());
                collect(value);
            }
        } else if (j.is_array()) {
            for (const auto& v : j) collect(v);
        }
    };
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        collect(nlohmann::json::parse(in));
    }
    EXPECT_FALSE(clips.empty());
    for (const std::string& clip : clips) {
        EXPECT_TRUE(fs::is_regular_file(content / "sounds" / (clip + ".wav"))) << clip;
    }
}

}  // namespace
}  // namespace kw
