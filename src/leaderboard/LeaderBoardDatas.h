#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The leaderboard server's JSON replies as plain records. Members a reply lacks keep their
// defaults; members the game does not know are ignored; a member of the wrong kind counts
// as missing and numbers beyond 32 bits are clamped.
class LeaderBoardDatas {
public:
    // Replies larger than this are not read.
    static constexpr size_t MAX_REPLY_BYTES = 1 << 20;
    // Deeper nesting than any real reply has is refused before parsing.
    static constexpr int MAX_DEPTH = 32;

    struct Player {
        std::string player_name;
        int32_t score = 0;
        int32_t avt = 0;
        int32_t rank = 0;
        int32_t position = 0;
        // The server played this score's replay again (servers before that never say so).
        bool verified = false;
        Player() = default;
        Player(std::string playerName, int32_t score, int32_t avt, int32_t rank, int32_t position)
            : player_name(std::move(playerName)), score(score), avt(avt), rank(rank), position(position) {}
    };

    struct Rank {
        int32_t score = 0;
        int32_t position = 0;
        int32_t avt = 0;
        std::vector<Player> players;
    };

    struct Ranks {
        Rank rankday;
        Rank rankweek;
        Rank rankall;
    };

    struct Data {
        int32_t status = 0;
        std::string message;
        Ranks ranks;
    };

    struct DataMore {
        int32_t status = 0;
        std::string message;
        std::vector<Player> players;
    };

    // Null for a reply that cannot be the answer: too large, too deep, not JSON, not an
    // object, or without `ranks` and each of its three tabs.
    static std::optional<Data> ParseData(const std::string& text);
    // Null likewise for a reply that is not an object holding a `players` list.
    static std::optional<DataMore> ParseDataMore(const std::string& text);
};
