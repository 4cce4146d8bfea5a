/*
 * Tests both halves of clip making without running the game: ClipPlan turns a replay's length and
 * a range text into frame times, and ClipWriter takes frames in time order, shrinks them and
 * writes an animated WebP that is read back here. Plain and two-band pictures take the place of
 * game frames, so size, colour and timing can be worked out beforehand. Finish needs at least one
 * accepted frame and an end that is not before the last one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/replay/WebpClip.h"
#include "replay/ClipPlan.h"
#include "replay/ClipWriter.h"
#include "support/TempDataDir.h"

namespace {

eng::RgbaImage Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    eng::RgbaImage image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, 255});
    return image;
}

// The top half one colour, the bottom half another: a frame whose downscaling shows.
eng::RgbaImage TwoBands(int w, int h, unsigned char top, unsigned char bottom) {
    eng::RgbaImage image = Solid(w, h, top, top, top);
    // Starts at the first byte of row h / 2, for 540 x 960 at byte 1036800, and steps over whole
    // pixels so that alpha stays 255. With an odd height the bottom band gets the extra row.
    for (size_t i = static_cast<size_t>(w) * (h / 2) * 4; i < image.pixels.size(); i += 4)
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = bottom;
    return image;
}

TEST(ClipWriterTest, TheClipIsShrunkToTheLongerSideLimitKeepingItsShape) {
    struct Case {
        int w, h, expectW, expectH;
    };
    // 390 x 844 gives 390 * 480 / 844 = 221.8, rounded to 222. A picture within the limit is not
    // enlarged, and 4000 x 3 would come to 0.36 rows, so a side never drops below 1.
    for (Case c : {Case{540, 960, 270, 480}, Case{1280, 720, 480, 270}, Case{390, 844, 222, 480},
                   Case{300, 200, 300, 200}, Case{4000, 3, 480, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        int w = 0, h = 0;
        ClipWriter::FitSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectH);
    }
}

TEST(ClipWriterTest, EachShrunkPixelIsTheMeanOfThePixelsItCovers) {
    eng::RgbaImage source = Solid(4, 2, 0, 0, 0);
    // Two rows of four: the left output pixel covers entries 0, 1, 4 and 5, the right one 2, 3, 6
    // and 7.
    const unsigned char reds[8] = {0, 100, 200, 40, 20, 80, 255, 255};
    for (int i = 0; i < 8; ++i) source.pixels[i * 4] = reds[i];
    const eng::RgbaImage small = ClipWriter::Downscale(source, 2, 1);
    ASSERT_EQ(small.pixels.size(), 8u);
    EXPECT_EQ(small.pixels[0], 50);   // (0 + 100 + 20 + 80) / 4
    EXPECT_EQ(small.pixels[4], 188);  // (200 + 40 + 255 + 255) / 4, rounded
    EXPECT_EQ(small.pixels[3], 255);
}

TEST(ClipWriterTest, AViewerShowsTheFramesAtTheirTimesShrunkAndLooping) {
    TempDataDir dir("clip");
    const std::string path = dir.root + "/clip.webp";
    // Takes the size of the frames handed in, not that of the finished clip.
    ClipWriter writer(540, 960);
    std::string error;
    // Far enough apart to tell a swapped frame: the closest pair, the second and third, differs by
    // 110 on top and 40 below, 75 on average.
    const unsigned char shades[3][2] = {{20, 230}, {230, 20}, {120, 60}};
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(writer.AddFrame(TwoBands(540, 960, shades[k][0], shades[k][1]), k * 100, error)) << error;
    ASSERT_TRUE(writer.Finish(400, path, error)) << error;

    const WebpClip clip = WebpClip::Read(path);
    ASSERT_TRUE(clip.ok);
    EXPECT_EQ(clip.width, 270);
    EXPECT_EQ(clip.height, 480);
    EXPECT_EQ(clip.loopCount, 0);
    ASSERT_EQ(clip.frames.size(), 3u);
    // A frame lasts until the next one starts, at 100 and 200; the last has no successor and lasts
    // until the time given to Finish.
    const int ends[3] = {100, 200, 400};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(clip.frames[k].endMs, ends[k]);
        // Lossy, so near the bands, and far from the other frames' bands.
        const eng::RgbaImage expected = TwoBands(270, 480, shades[k][0], shades[k][1]);
        EXPECT_LT(MeanDifference(clip.frames[k].image, expected), 4);
        EXPECT_GT(MeanDifference(clip.frames[k].image,
                                 TwoBands(270, 480, shades[(k + 1) % 3][0], shades[(k + 1) % 3][1])),
                  40);
    }
}

TEST(ClipWriterTest, FramesThatCannotBelongToTheClipAreRefusedWithAReason) {
    TempDataDir dir("clip-refused");
    std::string error;
    ClipWriter writer(64, 64);
    EXPECT_FALSE(writer.Finish(100, dir.root + "/empty.webp", error));
    EXPECT_FALSE(std::filesystem::exists(dir.root + "/empty.webp"));
    EXPECT_FALSE(writer.AddFrame(Solid(32, 64, 1, 2, 3), 0, error));
    EXPECT_NE(error.find("size"), std::string::npos);
    ASSERT_TRUE(writer.AddFrame(Solid(64, 64, 1, 2, 3), 50, error)) << error;
    // The same size at the same time: times must strictly increase, an equal one is refused too.
    EXPECT_FALSE(writer.AddFrame(Solid(64, 64, 1, 2, 3), 50, error));
    EXPECT_NE(error.find("increase"), std::string::npos);
    // Starts at 1 because one frame is already in; the refused ones do not count, so this fills
    // the writer exactly to its limit.
    for (int k = 1; k < ClipWriter::MAX_FRAMES; ++k)
        ASSERT_TRUE(writer.AddFrame(Solid(64, 64, k % 256, 2, 3), 50 + k * 10, error)) << error;
    EXPECT_FALSE(writer.AddFrame(Solid(64, 64, 1, 2, 3), 100000, error));
    EXPECT_EQ(writer.frames(), ClipWriter::MAX_FRAMES);
    // By now the last frame starts well after 50, so this end would cut into the clip.
    EXPECT_FALSE(writer.Finish(50, dir.root + "/early.webp", error));
}

TEST(ClipPlanTest, ARangeGivesItsFramesAndTheLastFrameIsItsEnd) {
    struct Case {
        double duration;
        const char* range;
        double start, end;
        int frames;
    };
    // No range means the last ten seconds, or the whole of a shorter replay, and an end past the
    // replay is pulled back to it. The uncapped cases come to 15 frames a second plus one for the
    // end: 3 seconds give 46.
    for (Case c : {Case{30, "", 20, 30, ClipPlan::MAX_FRAMES}, Case{4, "", 0, 4, 61},
                   Case{30, "5:8", 5, 8, 46}, Case{30, "25:", 25, 30, 76}, Case{30, "28:100", 28, 30, 31},
                   Case{0, "", 0, 0, 1}, Case{600, "0:600", 0, 600, ClipPlan::MAX_FRAMES}}) {
        SCOPED_TRACE(std::string(c.range) + " of " + std::to_string(c.duration));
        ClipPlan plan;
        std::string error;
        ASSERT_TRUE(ClipPlan::Make(c.duration, c.range, plan, error)) << error;
        EXPECT_DOUBLE_EQ(plan.start, c.start);
        EXPECT_DOUBLE_EQ(plan.end, c.end);
        EXPECT_EQ(plan.frames, c.frames);
        EXPECT_DOUBLE_EQ(plan.TimeOf(0), c.start);
        // The frames are spread so that the last falls on the end itself. With a length of 0 there
        // is one frame, which is both start and end.
        EXPECT_DOUBLE_EQ(plan.TimeOf(plan.frames - 1), c.end);
        // Times must still differ once they are whole milliseconds, as ClipWriter refuses a frame
        // that does not come later than the one before.
        for (int k = 1; k < plan.frames; ++k) ASSERT_GT(plan.MillisOf(k), plan.MillisOf(k - 1)) << k;
        EXPECT_GT(plan.EndMillis(), plan.MillisOf(plan.frames - 1));
    }
}

TEST(ClipPlanTest, ARangeOutsideTheReplayOrNotARangeIsRefused) {
    // Reversed, empty, past the 30 seconds, no numbers, no colon, no start, negative, trailing
    // text and not a number. An open end such as "25:" is allowed, an open start is not.
    for (const char* range : {"8:5", "5:5", "40:50", "abc", "5", ":8", "-1:4", "1:2x", "nan:3"}) {
        SCOPED_TRACE(range);
        ClipPlan plan;
        std::string error;
        EXPECT_FALSE(ClipPlan::Make(30, range, plan, error));
        EXPECT_NE(error.find(range), std::string::npos);
    }
}

}  // namespace
