#include "Replies.h"

#include <nlohmann/json.hpp>

namespace lbserver {

namespace {

using Json = nlohmann::ordered_json;

Json Header(int status, const std::string& message) {
    Json json;
    json["status"] = status;
    json["message"] = message;
    return json;
}

Json Players(const std::vector<PlayerRow>& rows) {
    Json players = Json::array();
    for (const PlayerRow& row : rows) {
        Json player;
        player["player_name"] = row.playerName;
        player["score"] = row.score;
        player["avt"] = row.avt;
        player["rank"] = row.rank;
        player["position"] = row.rank;
        player["verified"] = row.verified;
        players.push_back(std::move(player));
    }
    return players;
}

Json Tab(const TabResult& tab) {
    Json json;
    json["score"] = tab.score;
    json["position"] = tab.position;
    json["avt"] = tab.avt;
    json["players"] = Players(tab.players);
    return json;
}

// Names are checked to be UTF-8 on the way in; replacing keeps a reply whole if one ever is not.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string ThreeTabReply(const std::vector<TabResult>& tabs) {
    static const char* const NAMES[] = {"rankday", "rankweek", "rankall"};
    Json json = Header(200, "ok");
    Json ranks = Json::object();
    for (size_t i = 0; i < tabs.size() && i < 3; ++i) ranks[NAMES[i]] = Tab(tabs[i]);
    json["ranks"] = std::move(ranks);
    return Dump(json);
}

std::string MoreRankReply(const TabResult& tab) {
    Json json = Header(200, "ok");
    json["players"] = Players(tab.players);
    return Dump(json);
}

std::string OkReply() {
    return Dump(Header(200, "ok"));
}

std::string VerifiedReply() {
    Json json = Header(200, "ok");
    json["verified"] = true;
    return Dump(json);
}

std::string ErrorReply(int status, const std::string& message) {
    return Dump(Header(status, message));
}

}  // namespace lbserver
