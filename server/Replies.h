#pragma once
#include <string>
#include <vector>

#include "LeaderboardRequest.h"

namespace lbserver {

// The JSON bodies the game reads. `status` repeats the HTTP status; `message` says what went wrong.

// {"status":200,"message":"ok","ranks":{"rankday":{...},"rankweek":{...},"rankall":{...}}}
std::string ThreeTabReply(const std::vector<TabResult>& tabs);

// {"status":200,"message":"ok","players":[...]}
std::string MoreRankReply(const TabResult& tab);

// {"status":200,"message":"ok"}
std::string OkReply();
// The answer to a replay that played again to the score claimed.
std::string VerifiedReply();

// {"status":400,"message":"score must be a whole number"}
std::string ErrorReply(int status, const std::string& message);

}  // namespace lbserver
