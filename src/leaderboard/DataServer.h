#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "leaderboard/LeaderBoardDatas.h"

namespace eng {
struct HttpResponse;
}

// The game's only network client: posts the best score and fetches the three tabs of the
// leaderboard and their further pages with GET requests; replies are handled on the main
// thread when they arrive. Lives for the whole run.
class DataServer : public eng::Component {
public:
    static inline eng::Weak<DataServer> instance;
    // A higher best of the board being played came from the server (the controller subscribes
    // when it starts, so that the bar shows it).
    std::function<void(int best)> onBestScoreRaised;
    static constexpr int ACTION_THREE_TAB = 2;
    static constexpr int ACTION_MORE_RANK = 3;
    static constexpr int ACTION_SEND_SCORE = 4;
    static constexpr int AROUND = 4;
    static constexpr double DEFAULT_TIME_LIMIT = 10;
    static inline const std::string NOTI_NO_NETWORK = "Please check your network and try again.";
    static inline const std::string NOTI_MAINTENANCE =
        "The server is under maintenance.\n Please visit again few hours later.";

    // The body of the last reply handed to RequestSuccess.
    std::string text;

    // What a page request asked for, kept with it so that its reply goes where it belongs.
    struct Ask {
        size_t tab = 0;
        int page = 0;
        // The game type whose leaderboard was asked for.
        int board = 10;
        // LeaderBoard::resets when it was asked: a reset since then makes its reply stale.
        uint64_t resets = 0;
    };

    // Everything a request's URL is made of.
    struct UrlParams {
        std::string domain, path, ime, nameGame, playerName;
        int score = 0, page = 0, type = 0;
    };
    static std::string PathOf(int idAction);
    static std::string BuildUrl(const UrlParams& p);
    // The request time limit in seconds, the setting "leaderboard_timeout_seconds".
    static double TimeLimit();

    void Awake() override;

    // Kind 2 with isLoad opens the leaderboard first. Requests do not wait for each other,
    // except that one game type's scores are sent one at a time: a score asked for while
    // another is under way is sent after it, and only the newest of those.
    void Request(int idAction, bool isLoad);
    eng::Routine SendGETRequest(int idAction);
    // A reply for a closed screen only keeps its data; a page goes to the tab that asked.
    void RequestSuccess(const std::string& text, int idAction, const Ask& ask);

    // Score sends under way (tests).
    int SendsUnderWay() const;

private:
    struct SendState {
        bool underWay = false;
        bool again = false;
    };
    UrlParams CurrentParams(int idAction, const Ask& ask) const;
    static Ask CurrentAsk(int idAction);
    void RequestFailed(int idAction, const Ask& ask);
    void HandleResult(const eng::HttpResponse& response, int idAction, const Ask& ask);
    void AddPage(std::vector<LeaderBoardDatas::Player> players, const Ask& ask);
    void RaiseBestScore(int board);
    std::map<std::string, SendState> sends_;
};
