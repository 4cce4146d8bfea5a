/*
 * Tests clip export from end to end: a bot's game is played once for the suite, each test saves
 * its replay in a fresh folder, runs the executable on it and decodes the WebP it wrote. Expected
 * lengths come from ClipPlan, and the expected last picture is a screenshot of the same replay
 * shrunk with ClipWriter::Downscale. The recorded game is shared, so tests must only read it.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game/replay/BotGame.h"
#include "game/replay/WebpClip.h"
#include "replay/ClipPlan.h"
#include "replay/ClipWriter.h"
#include "replay/ReplayFile.h"
#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

namespace {

constexpr double RUN_LIMIT = 240;

// On failure the image comes back without pixels, and the caller notices by its width. Each path
// frees the surfaces it got.
eng::RgbaImage ReadPng(const std::string& path) {
    eng::RgbaImage image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return image;
    // A PNG may load in another pixel layout; this one gives the bytes in the order R, G, B, A on
    // every machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because the pitch may be longer than the pixels: 3 pixels are
        // 12 bytes, even in a row of 16.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        image.pixels.insert(image.pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

// The game's replay is cut from a bot's game; the clip of it is made by the game's executable.
class ClipExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game_ = BotGame::Play(8, 20270104, 60); }

    void SetUp() override { ASSERT_TRUE(ReplayFile::Save(replayPath, game_.replay)); }

    ProgramRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--replay", replayPath, "--data-dir",
                                   dir.root + "/game-data", "--cache-dir", dir.root + "/game-cache"});
        return RunProgram(args, dir.root, RUN_LIMIT);
    }

    // Must stay above replayPath, whose initialiser reads dir.root; members are initialised in the
    // order of declaration.
    TempDataDir dir{"clip-export"};
    std::string replayPath = dir.root + "/game.mwr";
    static inline BotGame::Result game_;
};

TEST_F(ClipExportTest, TheClipShowsTheLastSecondsAndEndsOnTheFinalStateOfTheReplay) {
    const ProgramRun clip = Run({"--clip", "clip.webp"});
    ASSERT_EQ(clip.exitCode, 0) << clip.err;
    const ProgramRun shot = Run({"--screenshot", "final.png", "--dump", "final.json"});
    ASSERT_EQ(shot.exitCode, 0) << shot.err;

    const WebpClip webp = WebpClip::Read(dir.root + "/clip.webp");
    ASSERT_TRUE(webp.ok);
    // The 540 x 960 window halved, which brings its longer side to 480.
    EXPECT_EQ(webp.width, 270);
    EXPECT_EQ(webp.height, 480);
    EXPECT_EQ(webp.loopCount, 0);
    // Frames that repeat the one before lengthen it instead; none is more than the bound.
    EXPECT_GE(webp.frames.size(), 10u);
    EXPECT_LE(webp.frames.size(), static_cast<size_t>(ClipWriter::MAX_FRAMES));
    ClipPlan plan;
    std::string error;
    // Any replay longer than the default gives a clip of the full default length, so the real
    // duration need not be known here.
    ASSERT_TRUE(ClipPlan::Make(ClipPlan::DEFAULT_SECONDS + 1, "", plan, error));
    EXPECT_EQ(webp.frames.back().endMs, plan.EndMillis());

    const eng::RgbaImage final = ReadPng(dir.root + "/final.png");
    ASSERT_EQ(final.width, 540);
    const eng::RgbaImage expected = ClipWriter::Downscale(final, webp.width, webp.height);
    EXPECT_LT(MeanDifference(webp.frames.back().image, expected), 3);
    // Ten seconds earlier the board was another.
    EXPECT_GT(MeanDifference(webp.frames.front().image, expected),
              4 * MeanDifference(webp.frames.back().image, expected));
}

TEST_F(ClipExportTest, AChosenRangeGivesItsLengthAndARangeOutsideTheReplayIsRefused) {
    const ProgramRun clip = Run({"--clip", "range.webp", "--clip-range", "5:7"});
    ASSERT_EQ(clip.exitCode, 0) << clip.err;
    const WebpClip webp = WebpClip::Read(dir.root + "/range.webp");
    ASSERT_TRUE(webp.ok);
    ClipPlan plan;
    std::string error;
    ASSERT_TRUE(ClipPlan::Make(1000, "5:7", plan, error));
    EXPECT_EQ(webp.frames.back().endMs, plan.EndMillis());

    // The bot played at most 60 seconds, so this range starts far beyond the end.
    const ProgramRun refused = Run({"--clip", "late.webp", "--clip-range", "5000:5001"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("starts after the replay's end"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.root + "/late.webp"));
}

}  // namespace
