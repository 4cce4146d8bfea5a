/*
 * Checks the way from a game to a shared link and back, through ReplayShare::Fragment and
 * ReplaySource::FromLink. GameOf makes replays of a chosen length, which decides whether the game
 * travels inside the link or the link asks for a file. A refused link must give one fixed opening
 * followed by the particular cause.
 */
#include <gtest/gtest.h>

#include <string>

#include "replay/ReplayFile.h"
#include "replay/ReplayLink.h"
#include "replay/ReplayShare.h"
#include "replay/ReplaySource.h"

namespace {

// A short game of `drops` drops, one a second.
Replay GameOf(int drops) {
    Replay r;
    r.gameType = 9;
    r.player = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    r.score = 42;
    Replay::Segment s;
    s.start = Replay::Start::OPENING;
    s.randomState = {11, 22, 33, 44};
    // The moves are encoded here but never played, so they need not fit a board.
    for (uint32_t k = 0; k < static_cast<uint32_t>(drops); ++k)
        s.events.push_back({60 * (k + 1), Replay::Kind::DROP, static_cast<uint8_t>(k % 3),
                            static_cast<uint8_t>(k % 10), static_cast<uint8_t>(k * 7 % 10)});
    r.segments = {s};
    return r;
}

TEST(ReplaySourceTest, TheGameSharedAsALinkOpensFromThatLinkAsItWasPlayed) {
    const Replay game = GameOf(12);
    const std::string fragment = ReplayShare::Fragment(game);
    Replay opened;
    std::string error;
    ASSERT_TRUE(ReplaySource::FromLink("https://play.example/mirrowen/#" + fragment, opened, error)) << error;
    EXPECT_EQ(ReplayFile::Write(opened), ReplayFile::Write(game));
}

TEST(ReplaySourceTest, AGameTooLongForALinkIsSharedAsAFileTheLinkAsksFor) {
    // Doubles until the file no longer fits, so drops is the first size tried that is too long and
    // drops / 2 the last that fitted. This relies on ten drops fitting.
    int drops = 10;
    while (ReplayLink::Fits(ReplayFile::Write(GameOf(drops)))) drops *= 2;
    EXPECT_EQ(ReplayShare::Fragment(GameOf(drops)), ReplayShare::FILE_FRAGMENT);
    EXPECT_NE(ReplayShare::Fragment(GameOf(drops / 2)), ReplayShare::FILE_FRAGMENT);
}

// What a player may paste: the message says it is the link that is wrong, and why.
TEST(ReplaySourceTest, ADamagedLinkIsRefusedWithASentenceForThePlayer) {
    const std::string good = ReplayShare::Fragment(GameOf(5));
    std::string flipped = good;
    // The new character always differs and stays in the alphabet, so decoding succeeds and the
    // replay's checksum has to catch the change.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        std::string link;
        const char* reason;
    } cases[] = {
        {"no replay in it", "https://play.example/#replay=", "holds no replay"},
        {"cut short", good.substr(0, good.size() - 9), "damaged"},
        {"a character changed", flipped, "checksum"},
        {"not base64url", good + "%21", "not base64url"},
        {"something else encoded", ReplayLink::Fragment("hello, world"), "not a replay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Replay out;
        std::string error;
        EXPECT_FALSE(ReplaySource::FromLink(c.link, out, error));
        EXPECT_EQ(error.rfind("This replay link can't be opened: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
