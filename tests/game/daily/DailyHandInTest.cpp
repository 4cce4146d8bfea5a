// The game that counted for its day goes to the daily board; practice games do not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "daily/DailyGame.h"
#include "daily/DailyHandIn.h"
#include "engine/net/Http.h"
#include "engine/net/HttpBackend.h"
#include "game/game/FlowFixture.h"
#include "replay/ReplayFile.h"
#include "shared/daily/DailySeed.h"
#include "support/SettingScope.h"

namespace {

// Answers every request with `status` and keeps what was asked.
class AnsweringBackend : public eng::HttpBackend {
public:
    // The list is borrowed, not owned, and must outlive this backend.
    explicit AnsweringBackend(std::vector<eng::HttpRequest>* asked) : asked_(asked) {}
    // The answer is only queued here and handed over by Poll. It takes the status of this moment,
    // so changing status later affects new requests but not those already waiting.
    void Start(uint64_t id, const eng::HttpRequest& request) override {
        asked_->push_back(request);
        eng::HttpResponse r;
        r.status = status;
        r.body = status == 200 ? "{\"status\":200}" : "{\"status\":503}";
        answers_.emplace_back(id, r);
    }
    // The queue is emptied after the handover, so each answer is delivered once.
    void Poll(std::vector<std::pair<uint64_t, eng::HttpResponse>>& finished) override {
        for (auto& a : answers_) finished.push_back(std::move(a));
        answers_.clear();
    }
    void CancelAll() override { answers_.clear(); }
    // Starts as a busy server, so that the first hand-in fails and has to be tried again.
    int status = 503;

private:
    std::vector<eng::HttpRequest>* asked_;
    std::vector<std::pair<uint64_t, eng::HttpResponse>> answers_;
};

const char* const DATE = "2027-01-04";

class DailyHandInTest : public ::testing::Test {
protected:
    // The plain pointer is taken before ownership moves to Http; through it a test can change the
    // status later.
    DailyHandInTest() {
        auto b = std::make_unique<AnsweringBackend>(&asked);
        backend = b.get();
        eng::Http::SetBackend(std::move(b));
    }
    // The backend is replaced while the members still exist, because it writes into asked.
    ~DailyHandInTest() override {
        eng::Http::SetBackend(nullptr);
        DailyGame::ResetForTests();
    }
    // The day is opened before the board restarts, so the scene comes up with the daily game
    // already chosen.
    void Open() {
        DailyGame::Open(day);
        f->Restart(DailyGame::GameType(day));
        f->OpenTray(true);
    }
    // The last move adds one point: a board prepared with 120 ends at 121.
    void FinishTheGame(int score) {
        f->BoardWithOneMoveLeft(score);
        f->PlayTheLastMove();
        f->host.RunFor(6);
    }
    // The game may send other requests too, so only those to the replay address are counted.
    std::vector<eng::HttpRequest> HandIns() const {
        std::vector<eng::HttpRequest> out;
        for (const eng::HttpRequest& r : asked)
            if (r.url.find("/send_replay?") != std::string::npos) out.push_back(r);
        return out;
    }

    SettingScope noAds{"ads_enabled", "false", "true"};
    std::vector<eng::HttpRequest> asked;
    AnsweringBackend* backend = nullptr;
    // Must stay declared before f, whose initialiser uses it.
    int64_t day = DailySeed::ParseDay(DATE).value_or(0);
    std::unique_ptr<FlowFixture> f = std::make_unique<FlowFixture>(DailyGame::GameType(day), 1);
};

}  // namespace

TEST_F(DailyHandInTest, TheReplayOfTheGameThatCountedIsHandedInUntilTheServerAnswersAndPracticeIsNot) {
    Open();
    FinishTheGame(120);
    ASSERT_TRUE(DailyGame::LastCounted());
    std::vector<eng::HttpRequest> sent = HandIns();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].isPost);
    EXPECT_NE(sent[0].url.find("name_game=Daily&"), std::string::npos) << sent[0].url;
    EXPECT_NE(sent[0].url.find("&score=121&"), std::string::npos) << sent[0].url;
    Replay r;
    std::string error;
    ASSERT_TRUE(ReplayFile::Read(sent[0].postBody, r, error)) << error;
    EXPECT_EQ(r.daily, DATE);
    EXPECT_EQ(r.score, 121);
    EXPECT_TRUE(r.Has(Replay::FINISHED));
    // The server was busy: it waits, and goes again after the pause.
    EXPECT_EQ(DailyHandIn::Waiting(), (std::vector<DailyHandIn::Entry>{{DATE, 121}}));
    // Set before the wait, so the second attempt is the one that succeeds and empties the waiting
    // list.
    backend->status = 200;
    // One second more than the pause, so the retry is surely due.
    f->host.RunFor(DailyHandIn::FIRST_RETRY_SECONDS + 1);
    EXPECT_EQ(HandIns().size(), 2u);
    EXPECT_TRUE(DailyHandIn::Waiting().empty());

    // Started again on the same data, the day's next game is practice.
    DailyGame::ResetForTests();
    Open();
    FinishTheGame(5000);
    EXPECT_FALSE(DailyGame::LastCounted());
    // Waits as long as a retry would take, so a practice game queued by mistake would have been
    // sent by now. The count stays at the two earlier attempts.
    f->host.RunFor(DailyHandIn::FIRST_RETRY_SECONDS + 1);
    EXPECT_EQ(HandIns().size(), 2u);
    EXPECT_TRUE(DailyHandIn::Waiting().empty());
}
