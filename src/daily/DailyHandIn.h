#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "engine/net/HttpTypes.h"

struct Replay;

// Hands the replay of each day's game that counted to the daily board (send_replay with
// name_game=Daily), in the background: the server plays it again before it ranks it. A replay
// that cannot go now (offline, the server busy or down) waits in its folder and is tried again,
// with a growing pause, and at the next start; one the server answers is done with, taken or
// refused (a day that is over, a second game of the day). Lives with DataServer.
class DailyHandIn : public eng::Component {
public:
    static inline eng::Weak<DailyHandIn> instance;
    static constexpr float FIRST_RETRY_SECONDS = 30;
    static constexpr float LAST_RETRY_SECONDS = 900;
    // A day's board takes a game until the day after it ends: older ones are not kept.
    static constexpr size_t MAX_WAITING = 4;

    struct Entry {
        std::string date;  // YYYY-MM-DD
        int score = 0;
        bool operator==(const Entry&) const = default;
    };

    void Awake() override;
    void Start() override;

    // The game of the day that counted reached its end: its replay goes to the server.
    static void GameCounted(const Replay& replay);
    // replays/daily under the data folder; a file is "<date>-<score>.mwr".
    static std::string Folder();
    // The replays waiting, oldest day first.
    static std::vector<Entry> Waiting();
    bool UnderWay() const { return underWay_; }

private:
    using Reply = std::shared_ptr<std::optional<eng::HttpResponse>>;

    void Wake();
    eng::Routine SendWaiting();
    static std::string PathOf(const Entry& entry);
    static Reply Post(const Entry& entry, std::string replay);

    bool underWay_ = false;
};
