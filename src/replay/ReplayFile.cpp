/*
 * Turns a Replay into a compact byte string and back: the magic, header fields, segments with
 * their events, then a CRC-32 over everything before it. Fixed-width numbers are little-endian,
 * counts are 7-bit varints, and event ticks are stored as differences. Reading checks size, magic
 * and checksum first, then takes the fields through a Cursor whose failure is reported once at the
 * end. The caller's Replay is replaced only when the read has succeeded. Write and the field
 * readers must keep the same order, since nothing in the bytes names a field.
 */
#include "replay/ReplayFile.h"

#include <array>

#include "config/GameType.h"
#include "engine/platform/FileIO.h"

namespace {

constexpr size_t CRC_BYTES = 4;
// Five groups of 7 bits give 35 bits, enough for a uint32_t; four would give only 28.
constexpr int VARINT_MAX_BYTES = 5;
// The smallest an event can be on disk: one byte of tick delta, one of kind.
constexpr size_t MIN_EVENT_BYTES = 2;
// The high bit of an event's kind byte: the event acts before the frame of its tick.
constexpr uint32_t BEFORE_FRAME_BIT = 0x80;

void PutU8(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
}

void PutU32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) PutU8(out, v >> (8 * k));
}

void PutI64(std::string& out, int64_t v) {
    const uint64_t u = static_cast<uint64_t>(v);
    PutU32(out, static_cast<uint32_t>(u));
    PutU32(out, static_cast<uint32_t>(u >> 32));
}

// The low 7 bits go first, the high bit set while more follow: 300 becomes 0xAC 0x02.
void PutVarint(std::string& out, uint32_t v) {
    while (v >= 0x80) {
        PutU8(out, (v & 0x7F) | 0x80);
        v >>= 7;
    }
    PutU8(out, v);
}

// The length prefix is one byte, so `max` must not exceed 255. Longer text is cut to its first
// `max` bytes.
void PutText(std::string& out, const std::string& text, size_t max) {
    const size_t n = std::min(text.size(), max);
    PutU8(out, static_cast<uint32_t>(n));
    out.append(text, 0, n);
}

// Write and ReadEvents both take an event's layout from here. A new kind that carries values needs
// its count here, or they are lost on disk.
int PayloadBytes(Replay::Kind kind) {
    switch (kind) {
        case Replay::Kind::DROP:
            return 3;
        case Replay::Kind::VIDEO_CLOSED:
        case Replay::Kind::OFFER:
            return 1;
        default:
            return 0;
    }
}

// Reads forwards through the bytes; the first failure sticks, with its reason.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t left() const { return bytes_.size() - pos_; }
    // The position counts within this cursor's view. For the fields that view begins after the
    // magic, so the number is smaller than the offset in the file.
    void Fail(const std::string& why) {
        if (error_.empty()) error_ = why + " (at byte " + std::to_string(pos_) + ")";
    }

    uint32_t U8(const char* what) {
        if (!Need(1, what)) return 0;
        return static_cast<unsigned char>(bytes_[pos_++]);
    }
    uint32_t U32(const char* what) {
        if (!Need(4, what)) return 0;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_++])) << (8 * k);
        return v;
    }
    int64_t I64(const char* what) {
        // Two statements fix the order, low half first; calls inside one expression could run in
        // either order.
        const uint64_t lo = U32(what);
        const uint64_t hi = U32(what);
        return static_cast<int64_t>(lo | (hi << 32));
    }
    uint32_t Varint(const char* what) {
        uint32_t v = 0;
        for (int k = 0; k < VARINT_MAX_BYTES && ok(); ++k) {
            const uint32_t b = U8(what);
            // The fifth byte supplies bits 28 to 31, so anything above 0x0F would overflow 32 bits
            // or ask for a sixth byte.
            if (k == VARINT_MAX_BYTES - 1 && b > 0x0F) break;
            v |= (b & 0x7F) << (7 * k);
            if ((b & 0x80) == 0) return v;
        }
        // Running out of bytes does not lead here: U8 then gives 0, which ends the number, and its
        // error stands. A cursor that had failed before skips the loop and keeps its earlier
        // reason.
        Fail(std::string(what) + " is not a valid number");
        return 0;
    }
    std::string Text(const char* what, size_t max) {
        const uint32_t n = U8(what);
        if (n > max) {
            Fail(std::string(what) + " is longer than " + std::to_string(max) + " bytes");
            return {};
        }
        if (!Need(n, what)) return {};
        std::string s(bytes_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    // pos_ moves only after this has agreed, so it cannot pass the end and left() cannot wrap
    // below zero.
    bool Need(size_t n, const char* what) {
        if (!ok()) return false;
        if (left() >= n) return true;
        Fail(std::string("the file ends inside ") + what);
        return false;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    std::string error_;
};

bool HasControl(const std::string& s) {
    // Without the cast, bytes from 0x80 up are negative where char is signed, and UTF-8 names
    // would be refused as control characters.
    for (char ch : s)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return true;
    return false;
}

// Checks form and ranges, not the calendar: February 31 passes. An empty date passes too, as a
// game that is not daily.
bool IsDailyDate(const std::string& d) {
    if (d.empty()) return true;
    if (d.size() != ReplayFile::DAILY_BYTES || d[4] != '-' || d[7] != '-') return false;
    for (size_t k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (d[k] < '0' || d[k] > '9') return false;
    const int month = (d[5] - '0') * 10 + (d[6] - '0');
    const int day = (d[8] - '0') * 10 + (d[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

void ReadHeaderFields(Cursor& c, Replay& r) {
    r.formatVersion = static_cast<int>(c.U8("the format version"));
    if (c.ok() && r.formatVersion != Replay::FORMAT_VERSION)
        c.Fail("format version " + std::to_string(r.formatVersion) + " is not " +
               std::to_string(Replay::FORMAT_VERSION));
    // Not compared with Replay::RULES_VERSION here, so a file of other rules can still be read and
    // its version looked at.
    r.rulesVersion = static_cast<int>(c.U8("the rules version"));
    r.gameType = static_cast<int>(c.U8("the game type"));
    if (c.ok() && !GameType::Find(r.gameType))
        c.Fail("game type " + std::to_string(r.gameType) + " is unknown");
    r.flags = static_cast<uint8_t>(c.U8("the flags"));
    if (c.ok() && (r.flags & ~Replay::KNOWN_FLAGS) != 0) c.Fail("unknown flags are set");
    const uint32_t score = c.U32("the score");
    // A larger value would turn negative in the int that holds the score.
    if (c.ok() && score > static_cast<uint32_t>(INT32_MAX)) c.Fail("the score is out of range");
    r.score = static_cast<int>(score);
    r.startTime = c.I64("the start time");
    r.daily = c.Text("the daily date", ReplayFile::DAILY_BYTES);
    if (c.ok() && !IsDailyDate(r.daily)) c.Fail("the daily date is not YYYY-MM-DD");
    r.player = c.Text("the player id", ReplayFile::MAX_PLAYER_BYTES);
    r.name = c.Text("the player name", ReplayFile::MAX_NAME_BYTES);
    if (c.ok() && (HasControl(r.player) || HasControl(r.name)))
        c.Fail("the player id or name holds control characters");
}

void ReadEvents(Cursor& c, Replay::Segment& s) {
    const uint32_t count = c.Varint("the event count");
    if (!c.ok()) return;
    // With 10 bytes left at most 5 events fit, so a count of 6 is refused before reserve asks for
    // memory the file could not fill.
    if (count > c.left() / MIN_EVENT_BYTES) {
        c.Fail("the event count " + std::to_string(count) + " is more than the file holds");
        return;
    }
    s.events.reserve(count);
    uint32_t tick = 0;
    for (uint32_t k = 0; k < count && c.ok(); ++k) {
        const uint32_t delta = c.Varint("an event's tick");
        // tick never exceeds the maximum, so this subtraction cannot wrap, while tick + delta
        // could wrap in 32 bits and pass.
        if (c.ok() && delta > ReplayFile::MAX_SEGMENT_TICKS - tick) {
            c.Fail("an event lies beyond " + std::to_string(ReplayFile::MAX_SEGMENT_TICKS) + " ticks");
            return;
        }
        tick += delta;
        Replay::Event e;
        e.tick = tick;
        // 0x81, for example, is kind 1, a DROP, with the before-frame bit set.
        const uint32_t byte = c.U8("an event's kind");
        e.beforeFrame = (byte & BEFORE_FRAME_BIT) != 0;
        const uint32_t kind = byte & ~BEFORE_FRAME_BIT;
        if (c.ok() && (kind < 1 || kind > Replay::LAST_KIND)) {
            c.Fail("event kind " + std::to_string(kind) + " is unknown");
            return;
        }
        e.kind = static_cast<Replay::Kind>(kind);
        const int payload = PayloadBytes(e.kind);
        if (payload >= 1) e.a = static_cast<uint8_t>(c.U8("an event"));
        if (payload >= 2) e.b = static_cast<uint8_t>(c.U8("an event"));
        if (payload >= 3) e.c = static_cast<uint8_t>(c.U8("an event"));
        // An event cut short is still added, with zeros; the failed cursor then ends the loop and
        // Read drops the whole replay.
        s.events.push_back(e);
    }
}

void ReadSegments(Cursor& c, Replay& r) {
    const uint32_t count = c.Varint("the segment count");
    if (!c.ok()) return;
    // Bounded before resize, so a number from the file cannot decide how much memory is taken.
    if (count < 1 || count > ReplayFile::MAX_SEGMENTS) {
        c.Fail("the segment count " + std::to_string(count) + " is not 1 to " +
               std::to_string(ReplayFile::MAX_SEGMENTS));
        return;
    }
    r.segments.resize(count);
    for (uint32_t k = 0; k < count && c.ok(); ++k) {
        Replay::Segment& s = r.segments[k];
        const uint32_t start = c.U8("a segment's start");
        if (c.ok() && start >= Replay::START_KINDS)
            c.Fail("segment start " + std::to_string(start) + " is unknown");
        s.start = static_cast<Replay::Start>(start);
        if (c.ok() && k > 0 && s.start != Replay::Start::RESUMED)
            c.Fail("a later segment must resume the game");
        for (uint32_t& w : s.randomState) w = c.U32("a segment's random state");
        if (c.ok() && (s.randomState[0] | s.randomState[1] | s.randomState[2] | s.randomState[3]) == 0)
            c.Fail("a segment's random state is all zero");
        s.startFlags = static_cast<uint8_t>(c.U8("a segment's start flags"));
        if (c.ok() && (s.startFlags & ~Replay::KNOWN_START_FLAGS) != 0) c.Fail("unknown start flags are set");
        s.rocketRatio = c.Varint("a segment's rocket chance");
        if (c.ok() && s.rocketRatio > Replay::MAX_ROCKET_RATIO)
            c.Fail("a segment's rocket chance is out of range");
        ReadEvents(c, s);
    }
}

// Size and CRC: the part of every read that comes before any field.
bool CheckFrame(std::string_view bytes, std::string& error) {
    if (bytes.size() > ReplayFile::MAX_BYTES) {
        error = "the replay is larger than " + std::to_string(ReplayFile::MAX_BYTES) + " bytes";
        return false;
    }
    // The length test also keeps the subtractions of CRC_BYTES, here and in the two readers, from
    // wrapping.
    if (bytes.size() < ReplayFile::MAGIC.size() + CRC_BYTES ||
        bytes.substr(0, ReplayFile::MAGIC.size()) != ReplayFile::MAGIC) {
        error = "not a replay file";
        return false;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - CRC_BYTES);
    Cursor crc(bytes.substr(body.size()));
    if (crc.U32("the checksum") != ReplayFile::Crc32(body)) {
        error = "the replay is damaged (its checksum does not match)";
        return false;
    }
    return true;
}

}  // namespace

// The CRC-32 used by zip and PNG, one table lookup per byte; the text "123456789" gives
// 0xCBF43926. The table is built on the first call, and the language makes that initialization
// thread-safe.
uint32_t ReplayFile::Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Masks unknown flags, raises a negative score to 0 and caps the rocket chance, as the reader
// would refuse them. The segment count, random states and event order are written as given.
std::string ReplayFile::Write(const Replay& r) {
    std::string out(MAGIC);
    PutU8(out, Replay::FORMAT_VERSION);
    PutU8(out, static_cast<uint32_t>(r.rulesVersion));
    PutU8(out, static_cast<uint32_t>(r.gameType));
    PutU8(out, r.flags & Replay::KNOWN_FLAGS);
    PutU32(out, static_cast<uint32_t>(std::max(r.score, 0)));
    PutI64(out, r.startTime);
    PutText(out, r.daily, DAILY_BYTES);
    PutText(out, r.player, MAX_PLAYER_BYTES);
    PutText(out, r.name, MAX_NAME_BYTES);
    PutVarint(out, static_cast<uint32_t>(r.segments.size()));
    for (const Replay::Segment& s : r.segments) {
        PutU8(out, static_cast<uint32_t>(s.start));
        for (uint32_t w : s.randomState) PutU32(out, w);
        PutU8(out, s.startFlags & Replay::KNOWN_START_FLAGS);
        PutVarint(out, std::min(s.rocketRatio, Replay::MAX_ROCKET_RATIO));
        PutVarint(out, static_cast<uint32_t>(s.events.size()));
        uint32_t tick = 0;
        for (const Replay::Event& e : s.events) {
            // Needs events in tick order: 10, 10, 25 are stored as 10, 0, 15, while a step back
            // would wrap to a huge difference.
            PutVarint(out, e.tick - tick);
            tick = e.tick;
            PutU8(out, static_cast<uint32_t>(e.kind) | (e.beforeFrame ? BEFORE_FRAME_BIT : 0));
            const int payload = PayloadBytes(e.kind);
            if (payload >= 1) PutU8(out, e.a);
            if (payload >= 2) PutU8(out, e.b);
            if (payload >= 3) PutU8(out, e.c);
        }
    }
    // The checksum is computed before PutU32 appends it, so it does not cover itself.
    PutU32(out, Crc32(out));
    return out;
}

// Leaves the segments empty and does not check them, but needs the whole file, because the
// checksum covers it all.
bool ReplayFile::ReadHeader(std::string_view bytes, Replay& out, std::string& error) {
    if (!CheckFrame(bytes, error)) return false;
    Cursor c(bytes.substr(MAGIC.size(), bytes.size() - MAGIC.size() - CRC_BYTES));
    Replay r;
    ReadHeaderFields(c, r);
    if (!c.ok()) {
        error = c.error();
        return false;
    }
    out = std::move(r);
    return true;
}

bool ReplayFile::Read(std::string_view bytes, Replay& out, std::string& error) {
    if (!CheckFrame(bytes, error)) return false;
    // Magic and checksum are left out of the view, so a field that runs too far fails instead of
    // reading checksum bytes.
    Cursor c(bytes.substr(MAGIC.size(), bytes.size() - MAGIC.size() - CRC_BYTES));
    Replay r;
    ReadHeaderFields(c, r);
    ReadSegments(c, r);
    // A matching checksum does not show that the segments used up all the bytes.
    if (c.ok() && c.left() != 0) c.Fail("bytes follow the last segment");
    if (!c.ok()) {
        error = c.error();
        return false;
    }
    out = std::move(r);
    return true;
}

// Uses the same size limit as CheckFrame. On either failure `out` keeps its old value and `error`
// says why.
bool ReplayFile::Load(const std::string& path, Replay& out, std::string& error) {
    std::string bytes;
    const eng::ReadStatus status = eng::ReadFileLimited(path, bytes, MAX_BYTES);
    if (status != eng::ReadStatus::Ok) {
        error = "the replay " + path + " " + eng::ReadStatusText(status, MAX_BYTES);
        return false;
    }
    return Read(bytes, out, error);
}

bool ReplayFile::Save(const std::string& path, const Replay& replay) {
    return eng::AtomicWriteFile(path, Write(replay));
}
