#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace eng {
struct HttpResponse;
}

// The game's only network client: posts the best score and fetches the three tabs of the
// leaderboard and their further pages with GET requests; replies are handled on the main
// thread when they arrive. Lives for the whole run.
class DataServer : public eng::Component {
public:
    static inline eng::Weak<DataServer> instance;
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
    void RequestSuccess(const std::string& text, int idAction);

    // Score sends under way (tests).
    int SendsUnderWay() const;

private:
    struct SendState {
        bool underWay = false;
        bool again = false;
    };
    UrlParams CurrentParams(int idAction) const;
    void RequestFailed(int idAction);
    void HandleResult(const eng::HttpResponse& response, int idAction);
    void RaiseBestScore();
    std::map<std::string, SendState> sends_;
};
