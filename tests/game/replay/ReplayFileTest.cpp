/*
 * Checks the byte format of replay files by writing one sample replay, damaging the bytes and
 * reading them back. SampleReplay feeds Write; edits reach header bytes through the offset
 * constants, and Resealed recomputes the trailing checksum so that Read gets past it to the check
 * a case aims at. A second table builds segments by hand behind a valid header. Refusals are
 * matched by part of the error text, so rewording a message in the reader means changing the
 * tables too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "replay/ReplayFile.h"

namespace {

// One byte changed, through the library: GCC 12 guesses an indexed store into a string
// parameter writes past its end at -O3.
std::string WithByte(std::string b, size_t at, char c) {
    b.replace(at, 1, 1, c);
    return b;
}

// The values strain the encoding: a two-byte letter in the name, a random word with all bits set,
// a gap of 199100 ticks between events, and events with their last fields left at the defaults.
// Ticks restart in each segment, so the second begins at 10 although the first ended at 200000.
Replay SampleReplay() {
    Replay r;
    r.gameType = 8;
    r.player = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    r.name = "Zoë";
    r.score = 1234;
    r.startTime = 1798848000;
    r.daily = "2027-01-02";
    r.flags = Replay::FINISHED;
    Replay::Segment first;
    first.start = Replay::Start::OPENING;
    first.randomState = {1, 2, 3, 0xFFFFFFFFu};
    first.startFlags = Replay::TIP_SHOWN | Replay::ALLOW_HARD;
    first.rocketRatio = 11;
    first.events = {{130, Replay::Kind::DROP, 0, 4, 5},
                    {131, Replay::Kind::SAVE},
                    {500, Replay::Kind::SETTINGS_OPEN},
                    {900, Replay::Kind::SETTINGS_RESUME},
                    {200000, Replay::Kind::DROP, 2, 9, 0}};
    Replay::Segment second;
    second.start = Replay::Start::RESUMED;
    second.randomState = {7, 0, 0, 0};
    second.events = {{10, Replay::Kind::OFFER, 1},
                     {20, Replay::Kind::CONTINUE_OK},
                     {400, Replay::Kind::VIDEO_CLOSED, 1},
                     {401, Replay::Kind::END}};
    r.segments = {first, second};
    return r;
}

// Rewrites the checksum after an edit, so that a test reaches the check behind it.
std::string Resealed(std::string bytes) {
    // Needs at least four bytes, since size() - 4 would wrap around below that. Whatever the last
    // four are is dropped, which is why edits that cut or extend the file append "1234" first.
    bytes.resize(bytes.size() - 4);
    const uint32_t crc = ReplayFile::Crc32(bytes);
    // Lowest byte first: a checksum of 0x11223344 is appended as 44 33 22 11.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((crc >> (8 * k)) & 0xFF));
    return bytes;
}

// Offsets into SampleReplay's bytes: magic 4, format, rules, type, flags, score 4, start 8.
constexpr size_t FORMAT_AT = 4;
constexpr size_t TYPE_AT = 6;
constexpr size_t FLAGS_AT = 7;
constexpr size_t SCORE_AT = 8;
// Follows from 8 + 4 + 8. This byte is the length of the date, so its text begins one further on.
constexpr size_t DAILY_AT = 20;

}  // namespace

TEST(ReplayFileTest, AReplayWritesAndReadsBackTheSame) {
    const Replay r = SampleReplay();
    Replay back;
    std::string error;
    ASSERT_TRUE(ReplayFile::Read(ReplayFile::Write(r), back, error)) << error;
    EXPECT_EQ(back, r);
    // ReadHeader fills the fields ahead of the segments and leaves the segment list empty, though
    // the file holds two.
    Replay header;
    ASSERT_TRUE(ReplayFile::ReadHeader(ReplayFile::Write(r), header, error)) << error;
    EXPECT_EQ(header.score, 1234);
    EXPECT_EQ(header.name, "Zoë");
    EXPECT_TRUE(header.segments.empty());
}

TEST(ReplayFileTest, ATenMinuteGameOfDropsEveryTwoSecondsStaysFarBelowTheCap) {
    Replay r = SampleReplay();
    r.segments.resize(1);
    r.segments[0].events.clear();
    // 300 drops 120 ticks apart span 36000 ticks, ten minutes at 60 ticks a second. With a save
    // after each drop that makes 600 events, so they must average under seven bytes each to stay
    // below 4096.
    for (uint32_t k = 0; k < 300; ++k) {
        r.segments[0].events.push_back({k * 120, Replay::Kind::DROP, static_cast<uint8_t>(k % 3), 9, 9});
        r.segments[0].events.push_back({k * 120, Replay::Kind::SAVE});
    }
    EXPECT_LT(ReplayFile::Write(r).size(), 4096u);
}

// The edit takes the file by value, so each case starts from the undamaged bytes.
struct Damage {
    const char* what;
    std::function<std::string(std::string)> edit;
    const char* reason;  // a part of the message
};

TEST(ReplayFileTest, DamagedOrHostileFilesAreRefusedWithAReason) {
    const std::string good = ReplayFile::Write(SampleReplay());
    // Cases without Resealed depend on that: the flipped byte has to be caught by the checksum
    // itself, the oversized file has to be refused for its size, and the empty one has no four
    // bytes to replace.
    const Damage cases[] = {
        {"empty", [](std::string) { return std::string(); }, "not a replay"},
        {"other magic", [](std::string b) { return Resealed("XXXX" + b.substr(4)); }, "not a replay"},
        {"a flipped byte", [](std::string b) { return WithByte(b, 30, static_cast<char>(b.at(30) ^ 0x40)); },
         "checksum"},
        {"cut short", [](std::string b) { return Resealed(b.substr(0, 40) + "1234"); }, "ends inside"},
        {"trailing bytes", [](std::string b) { return Resealed(b.substr(0, b.size() - 4) + "xx" + "1234"); },
         "follow the last segment"},
        {"too large", [](std::string b) { return b + std::string(ReplayFile::MAX_BYTES, 'x'); },
         "larger than"},
        {"format 2",
         [](std::string b) {
             b[FORMAT_AT] = 2;
             return Resealed(b);
         },
         "format version 2"},
        {"type 12",
         [](std::string b) {
             b[TYPE_AT] = 12;
             return Resealed(b);
         },
         "game type 12"},
        {"unknown flag",
         [](std::string b) {
             b[FLAGS_AT] = 0x40;
             return Resealed(b);
         },
         "unknown flags"},
        {"negative score",
         [](std::string b) {
             // The score is stored lowest byte first, so its fourth byte carries the sign: 0x80
             // there turns 1234 into a negative number.
             b[SCORE_AT + 3] = char(0x80);
             return Resealed(b);
         },
         "score"},
        {"daily not a date", [](std::string b) { return Resealed(WithByte(b, DAILY_AT + 1 + 4, 'x')); },
         "YYYY-MM-DD"},
    };
    for (const Damage& d : cases) {
        Replay out;
        std::string error;
        EXPECT_FALSE(ReplayFile::Read(d.edit(good), out, error)) << d.what;
        EXPECT_NE(error.find(d.reason), std::string::npos) << d.what << ": " << error;
    }
}

// Files made field by field, for the counts and ranges a writer never produces.
TEST(ReplayFileTest, CountsAndRangesBeyondWhatTheFileCanHoldAreRefused) {
    Replay base = SampleReplay();
    base.segments.resize(1);
    const std::string head = ReplayFile::Write(base);
    // The bytes of SampleReplay up to the segment count.
    const size_t segmentsAt =
        DAILY_AT + 1 + base.daily.size() + 1 + base.player.size() + 1 + base.name.size();
    // For this sample the count sits at 20 + 1 + 10 + 1 + 36 + 1 + 4 = 73, the ë taking two bytes.
    // Everything before it is a valid header.
    const std::string prefix = head.substr(0, segmentsAt);
    // The first of four words is 1, because a state of all zeros is refused. The explicit length
    // keeps the zero bytes, at which a plain literal would end.
    const std::string state =
        std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
    struct Case {
        const char* what;
        std::string segments;
        const char* reason;
    };
    // Each string goes on from the segment count: start, 16 bytes of state, start flags, rocket
    // ratio, event count, events. Numbers of variable length carry seven bits a byte, lowest
    // first: C0 84 3D is 64 + 4 * 128 + 61 * 16384 = 1000000 events, and FF FF 7F is 2097151, past
    // the 864000 ticks of four hours.
    const Case cases[] = {
        {"no segment", std::string("\x00", 1), "segment count 0"},
        {"65 segments", std::string("\x41", 1), "segment count 65"},
        {"a varint that never ends", std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6), "not a valid number"},
        {"a second segment that does not resume",
         std::string("\x02\x00", 2) + state + std::string("\x00\x05\x00\x00", 4) + state +
             std::string("\x00\x05\x00", 3),
         "must resume"},
        {"a million events", std::string("\x01\x00", 2) + state + std::string("\x00\x05\xC0\x84\x3D", 5),
         "more than the file holds"},
        {"an unknown start", std::string("\x01\x07", 2) + state + std::string("\x00\x05\x00", 3),
         "segment start 7"},
        {"an all-zero random state",
         std::string("\x01\x00", 2) + std::string(16, '\0') + std::string("\x00\x05\x00", 3), "all zero"},
        {"an unknown event kind", std::string("\x01\x00", 2) + state + std::string("\x00\x05\x01\x00\x63", 5),
         "kind 99"},
        {"an event beyond four hours",
         std::string("\x01\x00", 2) + state + std::string("\x00\x05\x01\xFF\xFF\x7F\x0A", 7), "beyond"},
        {"a rocket chance out of range",
         std::string("\x01\x00", 2) + state + std::string("\x00\xFF\xFF\x7F\x00", 5), "rocket chance"},
    };
    for (const Case& c : cases) {
        Replay out;
        std::string error;
        EXPECT_FALSE(ReplayFile::Read(Resealed(prefix + c.segments + "1234"), out, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // The same frame with one good segment reads: the cases above fail for their own reason.
    Replay out;
    std::string error;
    EXPECT_TRUE(ReplayFile::Read(
        Resealed(prefix + std::string("\x01\x00", 2) + state + std::string("\x00\x05\x00", 3) + "1234"), out,
        error))
        << error;
}
