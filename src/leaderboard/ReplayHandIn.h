#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "engine/net/HttpTypes.h"
#include "leaderboard/ReplayOutbox.h"

// Hands the replay of each new best to the leaderboard server (send_replay), in the background,
// so that the server can check the score by playing the game again. A replay that cannot go
// now (offline, the server busy or down) waits in the outbox and is tried again later, with a
// growing pause, and at the next start. One the server refuses (it does not play to its score,
// say) is dropped: sending it again would not change the answer. Lives with DataServer.
class ReplayHandIn : public eng::Component {
public:
    static inline eng::Weak<ReplayHandIn> instance;
    static constexpr float FIRST_RETRY_SECONDS = 30;
    static constexpr float LAST_RETRY_SECONDS = 900;
    static inline const std::string PATH = "send_replay";

    void Awake() override;
    void Start() override;

    // A game of `gameType` ended on a new best `score`; `replay` is its replay file.
    void HandIn(int gameType, int score, std::string_view replay);
    // The score of the best replay of `gameType` kept in replays/, -1 when there is none.
    static int BestReplayScore(int gameType);
    // A game of `gameType` has been filed; `bestBefore` was BestReplayScore before. When the game
    // became the best replay of its type, it is handed in (a daily game goes to its day's board
    // another way).
    void OfferBest(int gameType, int bestBefore);
    bool UnderWay() const { return underWay_; }
    ReplayOutbox& Outbox() { return outbox_; }

    using Reply = std::shared_ptr<std::optional<eng::HttpResponse>>;
    // Posts `replay`, a game that scored `score`, to the leaderboard `nameGame` as this player;
    // the reply is in the pointer once it has come.
    static Reply PostReplay(const std::string& nameGame, int score, std::string replay);

private:
    void Wake();
    eng::Routine SendWaiting();
    static Reply Post(const ReplayOutbox::Entry& entry, std::string replay);
    // True when the replay is done with: accepted, or refused for good.
    static bool Settled(const eng::HttpResponse& response);

    ReplayOutbox outbox_{ReplayOutbox::DefaultFolder()};
    bool underWay_ = false;
};
