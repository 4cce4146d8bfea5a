#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What decides one game: its type, the random source's state where each stretch of play began,
// and the player's decisions at the rules tick they took effect. Played again from this, the
// game is the same drop by drop. Plain data; ReplayFile reads and writes it.
struct Replay {
    static constexpr int FORMAT_VERSION = 1;
    // Raised whenever a rule changes what a replay of the same input gives.
    static constexpr int RULES_VERSION = 2;
    // The rules advance in fixed ticks; every event says at which tick of its segment it acted.
    static constexpr int TICKS_PER_SECOND = 60;
    static constexpr float TICK_SECONDS = 1.0f / TICKS_PER_SECOND;

    enum Flag : uint8_t {
        FINISHED = 1,   // the game reached its game-over
        DEVELOPER = 2,  // a developer key acted on the game: not a game anyone can check
    };
    static constexpr uint8_t KNOWN_FLAGS = FINISHED | DEVELOPER;

    // How a stretch of play began: the scene's opening, play again after a game over, a
    // restart from the settings, or the opening of a scene that resumed the saved game.
    enum class Start : uint8_t { OPENING = 0, PLAY_AGAIN = 1, RESTART = 2, RESUMED = 3 };
    static constexpr int START_KINDS = 4;

    enum class Kind : uint8_t {
        DROP = 1,  // a: tray slot, b: row, c: column of the piece's anchor square
        SETTINGS_OPEN = 2,
        SETTINGS_RESUME = 3,
        TIP_CLOSE = 4,
        CONTINUE_OK = 5,
        CONTINUE_DECLINE = 6,
        VIDEO_CLOSED = 7,  // a: 1 when the video ran to its end (the continue is granted)
        APP_PAUSE = 8,
        APP_RESUME = 9,
        SAVE = 10,  // the saved game was written at this tick
        END = 11,   // the game-over screen opened
        // The board had no move left: a: 1 when the continue offer was made (a video was
        // loaded), 0 when the game ended at once.
        OFFER = 12,
        RATE_CLOSE = 13,  // the rate prompt (it pauses play) answered
    };
    static constexpr int LAST_KIND = 13;

    struct Event {
        uint32_t tick = 0;
        Kind kind = Kind::DROP;
        uint8_t a = 0;
        uint8_t b = 0;
        uint8_t c = 0;
        // Taken between two frames (a window's pause notice, a call from outside the frame):
        // it acts before the frame of its tick, not inside it.
        bool beforeFrame = false;
        bool operator==(const Event&) const = default;
    };

    // What the rules carry into a stretch of play besides the board: set by the game where
    // the stretch began, so that the player starts from the same place.
    enum StartFlag : uint8_t {
        BOARD_HAD_CELLS = 1,  // RESTART: the abandoned board's clearing delays the new game
        TIP_SHOWN = 2,        // the opening showed the item's tip (it pauses the clock)
        ALLOW_HARD = 4,       // the piece draw's rule for the hardest piece
        HAVE_HARD = 8,
        RATE_ALLOWED = 16,  // PLAY_AGAIN draws the rate prompt's chance
        TUTORIAL = 32,      // OPENING: a new player's tutorial boards come first, then free play
    };
    static constexpr uint8_t KNOWN_START_FLAGS = 63;
    // The rocket chance grows by 3 per drop without a line; above 100 every draw places one.
    static constexpr uint32_t MAX_ROCKET_RATIO = 100000;

    struct Segment {
        Start start = Start::OPENING;
        std::array<uint32_t, 4> randomState{};
        uint8_t startFlags = 0;
        uint32_t rocketRatio = 5;
        std::vector<Event> events;
        bool operator==(const Segment&) const = default;
    };

    int formatVersion = FORMAT_VERSION;
    int rulesVersion = RULES_VERSION;
    int gameType = 0;
    std::string player;  // the leaderboard id the game sends with its scores
    std::string name;
    int score = 0;
    int64_t startTime = 0;  // UTC seconds; shown in lists, never used by the rules
    std::string daily;      // "YYYY-MM-DD" for a daily game, else empty
    uint8_t flags = 0;
    std::vector<Segment> segments;

    bool operator==(const Replay&) const = default;
    bool Has(Flag f) const { return (flags & f) != 0; }
    int DropCount() const;
    // Ticks of all segments together, as the last event of each places them.
    uint64_t TotalTicks() const;
    static const char* KindName(Kind kind);
};
