/*
 * Sends the waiting replays one at a time from a coroutine that takes its work from the outbox,
 * not from memory. OfferBest picks out a new best, and HandIn files it before calling Wake; Start
 * calls Wake too, for what is already on disk. For each entry SendWaiting posts the replay, waits
 * for the answer and lets Settled judge it. The flag underWay_ keeps a single sender running.
 */
#include "leaderboard/ReplayHandIn.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "config/Data.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/LeaderBoardDatas.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"

namespace {

constexpr int TOO_MANY_REQUESTS = 429;
constexpr int FIRST_SERVER_ERROR = 500;

// Worth trying again later: no answer, or one that says "not now".
bool IsTransient(const eng::HttpResponse& r) {
    // A 404 is final, while 429 and 503 are worth another try; status 0 counts as no answer even
    // without an error text.
    return !r.error.empty() || r.status == 0 || r.status == TOO_MANY_REQUESTS ||
           r.status >= FIRST_SERVER_ERROR;
}

}  // namespace

void ReplayHandIn::Awake() {
    eng::ClaimInstance(instance, this);
}

void ReplayHandIn::Start() {
    // What an earlier run could not hand in.
    Wake();
}

void ReplayHandIn::HandIn(int gameType, int score, std::string_view replay) {
    if (!outbox_.Put({gameType, score}, replay)) {
        eng::Log::Warning("leaderboard: the replay of a new best could not be kept for sending");
        return;
    }
    Wake();
}

namespace {

// The best replay of a type as filed, and its header; false when there is none readable.
bool ReadBest(int gameType, std::string& bytes, Replay& header) {
    std::string error;
    return eng::ReadFileLimited(ReplayRecorder::BestPath(gameType), bytes, ReplayFile::MAX_BYTES) ==
               eng::ReadStatus::Ok &&
           ReplayFile::ReadHeader(bytes, header, error);
}

}  // namespace

int ReplayHandIn::BestReplayScore(int gameType) {
    std::string bytes;
    Replay header;
    return ReadBest(gameType, bytes, header) ? header.score : -1;
}

void ReplayHandIn::OfferBest(int gameType, int bestBefore) {
    std::string bytes;
    Replay header;
    // With no earlier best, bestBefore is -1, so a first game of score 0 would pass the
    // comparison; the test for a positive score stops it.
    if (!ReadBest(gameType, bytes, header) || header.score <= bestBefore || header.score <= 0 ||
        !header.daily.empty())
        return;
    HandIn(gameType, header.score, bytes);
}

void ReplayHandIn::Wake() {
    // A replay filed while the coroutine runs needs no second one: the loop lists the outbox again
    // before it ends.
    if (underWay_ || outbox_.Waiting().empty()) return;
    underWay_ = true;
    StartCoroutine(SendWaiting());
}

eng::Routine ReplayHandIn::SendWaiting() {
    float pause = FIRST_RETRY_SECONDS;
    for (;;) {
        // A copy, because HandIn may change the folder while the loop below is suspended; an entry
        // replaced meanwhile no longer reads and is skipped.
        const std::vector<ReplayOutbox::Entry> waiting = outbox_.Waiting();
        if (waiting.empty()) break;
        bool later = false;
        for (const ReplayOutbox::Entry& entry : waiting) {
            std::optional<std::string> replay = outbox_.Read(entry);
            if (!replay) {
                outbox_.Done(entry);
                continue;
            }
            Reply reply = Post(entry, std::move(*replay));
            while (!*reply) co_await eng::NextFrame{};
            if (Settled(**reply))
                outbox_.Done(entry);
            else
                later = true;
        }
        if (!later) continue;
        co_await eng::WaitForSecondsRealtime{pause};
        // The pauses run 30, 60, 120, 240, 480 and then 900 seconds; they start from 30 again only
        // once the outbox has emptied and a later Wake begins anew.
        pause = std::min(pause * 2, LAST_RETRY_SECONDS);
    }
    underWay_ = false;
}

ReplayHandIn::Reply ReplayHandIn::Post(const ReplayOutbox::Entry& entry, std::string replay) {
    return PostReplay(Data::NameGameOf(entry.gameType), entry.score, std::move(replay));
}

ReplayHandIn::Reply ReplayHandIn::PostReplay(const std::string& nameGame, int score, std::string replay) {
    DataServer::UrlParams p;
    p.domain = Data::DOMAIN();
    p.path = PATH;
    p.ime = eng::Application::DeviceUniqueIdentifier();
    p.nameGame = nameGame;
    p.playerName = Data::namePlayer;
    p.score = score;
    eng::HttpRequest request{DataServer::BuildUrl(p), DataServer::TimeLimit(),
                             LeaderBoardDatas::MAX_REPLY_BYTES};
    request.isPost = true;
    request.postBody = std::move(replay);
    // Shared by the callback and the waiting coroutine; an empty optional means that no answer has
    // come yet.
    auto reply = std::make_shared<std::optional<eng::HttpResponse>>();
    eng::Http::Get(request, [reply](const eng::HttpResponse& r) { *reply = r; });
    return reply;
}

bool ReplayHandIn::Settled(const eng::HttpResponse& r) {
    if (IsTransient(r)) {
        eng::Log::Info("leaderboard: a replay will be handed in later: " +
                       (r.error.empty() ? "status " + std::to_string(r.status) : r.error));
        return false;
    }
    if (!r.Succeeded()) eng::Log::Warning("leaderboard: the server refused a replay: " + r.body);
    return true;
}
