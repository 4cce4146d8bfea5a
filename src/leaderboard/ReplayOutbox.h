#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The replays of new bests not yet handed in to the leaderboard server, kept in a folder of the
// data folder so that a game closed offline still hands them in later. One per board: a newer
// best replaces the one waiting, which bounds the outbox to a replay per game type. A file's
// name says its game type and the score it claims ("10-4520.mwr"). Main thread.
class ReplayOutbox {
public:
    struct Entry {
        int gameType = 0;
        int score = 0;
        bool operator==(const Entry&) const = default;
    };

    // Larger files in the folder are not a replay the game wrote, and are not sent.
    static constexpr size_t MAX_REPLAY_BYTES = 65536;

    explicit ReplayOutbox(std::string folder) : folder_(std::move(folder)) {}

    // replays/outbox under the data folder.
    static std::string DefaultFolder();

    // False when it could not be written (the replay is then only in replays/).
    bool Put(const Entry& entry, std::string_view replay);
    // The replays waiting, by game type.
    std::vector<Entry> Waiting() const;
    // None when it is gone or is not a file the game could have written.
    std::optional<std::string> Read(const Entry& entry) const;
    // The replay was handed in, or refused for good: it goes (a newer best has another name).
    void Done(const Entry& entry);

private:
    std::string PathOf(const Entry& entry) const;
    static std::optional<Entry> EntryOf(const std::string& fileName);

    std::string folder_;
};
