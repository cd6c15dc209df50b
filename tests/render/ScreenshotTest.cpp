// PNGs come out top side up (GL reads bottom row first) in folders made for them, and the
// frame statistics line.

#include <gtest/gtest.h>

#include <filesystem>

#include "render/FrameStats.h"
#include "render/Screenshot.h"
#include "stb_image.h"

namespace kw {
namespace {

TEST(ScreenshotTest, APngIsWrittenTopSideUpIntoNewFolders) {
    const auto dir = std::filesystem::temp_directory_path() / "kw-screenshot-test";
    std::filesystem::remove_all(dir);
    const auto path = dir / "a" / "b" / "shot.png";
    // Two rows in GL order: the bottom one red, the top one blue; alpha left at 0.
    std::vector<uint8_t> rgba = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0};
    std::string error;
    ASSERT_TRUE(Screenshot::WritePng(path, 2, 2, rgba, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(png[2], 255);  // first row read: blue
    EXPECT_EQ(png[8], 255);  // second row: red
    EXPECT_EQ(png[3], 255);  // opaque
    stbi_image_free(png);
    EXPECT_FALSE(Screenshot::WritePng(path, 3, 2, rgba, error));  // wrong size
    std::filesystem::remove_all(dir);
}

TEST(ScreenshotTest, FrameStatsGiveNearestRankPercentiles) {
    FrameStats stats;
    EXPECT_EQ(stats.Percentile(0.99), 0);
    for (int i = 1; i <= 100; ++i) stats.Add(i);
    stats.SetFirstFrame(123.4);
    EXPECT_EQ(stats.Percentile(0.5), 51);
    EXPECT_EQ(stats.Percentile(0.99), 99);
    EXPECT_EQ(stats.Line(42.0, 3),
              "frame_ms mean=50.500 p50=51.000 p99=99.000 max=100.000 frames=100 "
              "first_frame_ms=123.4 rss_mb=42.0 failed_hooks=3");
    EXPECT_GT(FrameStats::ProcessAgeMs(), 0);
}

}  // namespace
}  // namespace kw
