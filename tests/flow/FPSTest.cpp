// The frame-rate meter: 0.00 until the first half second of real time is over, then about
// 60.00 at a steady 60 frames per second, shown one frame after each measurement ends and
// unmoved by the time scale; a measurement that took no time reads 0, never inf or NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "flow/FPS.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/ui/Label.h"

namespace kw {
namespace {

class FPSTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* object = GameObject::Create("FPS");
        label_ = object->AddComponent<Label>();
        label_->text = "drawn";
        meter_ = object->AddComponent<FPS>();
        meter_->_FPSText = label_;
    }
    void TearDown() override { Time::SetTimeScale(1); }
    // One frame of 1/60 s, real time moving with it as the sim moves it (or standing still).
    void Frame(bool realTimeMoves = true) {
        if (realTimeMoves) ++ticks_;
        world_.Frame(1.0 / 60.0, ticks_ / 60.0);
    }

    World world_;
    Label* label_ = nullptr;
    FPS* meter_ = nullptr;
    int ticks_ = 0;
};

TEST_F(FPSTest, ASteadySixtyFramesReadsSixtyAfterTheFirstHalfSecond) {
    int frame = 0;
    while (meter_->fps == 0 && frame < 100) {
        Frame();
        ++frame;
        if (meter_->fps == 0) {
            EXPECT_EQ(label_->text, "0.00") << frame;
        }
    }
    // The first measurement ends just past half a second; it also counts the frame it began
    // in, so it reads a little above 60.
    EXPECT_EQ(frame, 32);
    EXPECT_NEAR(meter_->fps, 60.0f, 2.5f);
    EXPECT_EQ(label_->text, "0.00");  // shown from the next frame on
    Frame();
    EXPECT_EQ(label_->text, FPS::FormatF2(meter_->fps));
    // Later measurements count exactly their own frames, paused or not.
    Time::SetTimeScale(0);
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(label_->text, "60.00");
    Time::SetTimeScale(2);
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(label_->text, "60.00");
}

TEST_F(FPSTest, AMeasurementThatTookNoTimeReadsZero) {
    for (float interval : {0.0f, -1.0f}) {
        SCOPED_TRACE(interval);
        meter_->updateInterval = interval;
        for (int i = 0; i < 3; ++i) {
            Frame(false);  // real time stands still: now == lastInterval
            EXPECT_TRUE(std::isfinite(meter_->fps));
            EXPECT_EQ(meter_->fps, 0.0f);
            EXPECT_EQ(label_->text, "0.00");
        }
    }
}

TEST(FPSFormatTest, TwoDecimalsAndNothingButNumbers) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {60, "60.00"},
        {59.996, "60.00"},
        {61.9354839, "61.94"},
        {0.004, "0.00"},
        {1234.5, "1234.50"},
        {std::numeric_limits<double>::infinity(), "0.00"},
        {std::nan(""), "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FPS::FormatF2(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace kw
