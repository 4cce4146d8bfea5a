// Refused requests, the per-client limit, CORS, health and the log, against the real server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LeaderboardHarness.h"
#include "RequestLog.h"
#include "SqliteConnection.h"

namespace {

using nlohmann::json;

// Runs the leaderboard server as a real process, sends it HTTP requests and checks what comes
// back: status, JSON body, headers, metrics, log text and exit status. The TEST_P cases run
// against both the sqlite and the redis store, while the plain TESTs fix one store or start the
// program binary themselves. Each test makes its own harness or directory, so no scores or request
// counts pass between tests. Within a test the order matters, because earlier requests use up the
// limit, fill the log or leave rows that later checks count.
struct BadRequest {
    const char* what;
    const char* path;
    // One raw string can carry what an encoder would never produce, such as a repeated key or an
    // escape cut short.
    std::string query;  // sent exactly as written
};

// Starts from a request the server accepts and applies only the given changes, so a refusal can be
// put down to the parameter that was changed.
std::string Game(const Params& changes) {
    return Query(GameParams("dev-1", 10, "Ann", changes));
}

// Several rows sit one step past a limit whose last good value is sent in
// TheGamesOwnRequestsAndUnknownExtrasAreAccepted: score 2147483648 against 2147483647, take 51
// against 50, avt 1001 against 1000, page 10001 against 10000. When a limit moves, both lists must
// move with it.
const std::vector<BadRequest>& BadRequests() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls reuse the same list.
    static const std::vector<BadRequest> cases = {
        {"no ime", "/send_score", Game({{"ime", ""}})},
        {"empty ime", "/send_score", "ime=&name_game=B&score=1"},
        {"ime with a space", "/send_score", Game({{"ime", "dev 1"}})},
        {"ime too long", "/send_score", Game({{"ime", std::string(129, 'a')}})},
        {"no name_game", "/get_send_score_three_tab", Game({{"name_game", ""}})},
        {"name_game with a slash", "/send_score", Game({{"name_game", "a/b"}})},
        {"no score to send", "/send_score", Game({{"score", ""}})},
        {"negative score", "/send_score", Game({{"score", "-1"}})},
        {"score above 32 bits", "/send_score", Game({{"score", "2147483648"}})},
        {"score not a number", "/send_score", Game({{"score", "12abc"}})},
        {"score with a plus", "/send_score", "ime=d&name_game=B&score=%2B5"},
        {"score beyond 64 bits", "/send_score", Game({{"score", "99999999999999999999999"}})},
        {"take 0", "/get_more_rank", Game({{"take", "0"}, {"page", "1"}})},
        {"take 51", "/get_send_score_three_tab", Game({{"take", "51"}})},
        {"page below 0", "/get_more_rank", Game({{"page", "-1"}})},
        {"page far out", "/get_more_rank", Game({{"page", "10001"}})},
        {"no page to load more", "/get_more_rank", Game({{"page", ""}})},
        {"no type to load more", "/get_more_rank", Game({{"type", ""}})},
        {"type 3", "/get_more_rank", Game({{"type", "3"}, {"page", "1"}})},
        {"avt out of range", "/send_score", Game({{"avt", "1001"}})},
        {"around out of range", "/get_send_score_three_tab", Game({{"around", "51"}})},
        {"mode_game with a quote", "/send_score", Game({{"mode_game", "No'rmal"}})},
        {"name not UTF-8", "/send_score", "ime=d&name_game=B&score=1&player_name=%FF%FE"},
        {"name overlong UTF-8", "/send_score", "ime=d&name_game=B&score=1&player_name=%C0%AF"},
        {"name far too long", "/send_score", Game({{"player_name", std::string(600, 'x')}})},
        {"a repeated parameter", "/send_score", Game({}) + "&score=999"},
        {"a broken escape", "/send_score", "ime=d%2&name_game=B&score=1"},
        {"an escape cut short", "/send_score", "ime=d&name_game=B&score=1%"},
        {"too many parameters", "/send_score",
         Game({}) +
             [] {
                 std::string extra;
                 // Adds x0=1 to x39=1 behind a good query. A single unknown parameter is accepted
                 // elsewhere, so it is the number of them that must be refused here.
                 for (int i = 0; i < 40; ++i) extra += "&x" + std::to_string(i) + "=1";
                 return extra;
             }()},
        {"no query at all", "/get_send_score_three_tab", ""},
    };
    return cases;
}

// The parameter is the store name handed to the harness. The INSTANTIATE_TEST_SUITE_P line further
// down supplies the values.
class LeaderboardServiceTest : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(LeaderboardServiceTest, BadInputIsAnswered400WithAReasonAndRecordsNothing) {
    LeaderboardHarness lb(GetParam());
    ASSERT_TRUE(lb.ok());
    for (const BadRequest& c : BadRequests()) {
        // The question mark is added even for the case with an empty query, which therefore asks
        // for the path with a bare "?" behind it.
        HttpReply reply = HttpGet(lb.port, std::string(c.path) + "?" + c.query);
        EXPECT_EQ(reply.status, 400) << c.what << ": " << reply.body;
        // With exceptions turned off, malformed text gives a discarded value instead of throwing
        // here. Calling value() on that throws, so a reply that is not JSON still fails the test.
        json body = json::parse(reply.body, nullptr, false);
        EXPECT_EQ(body.value("status", 0), 400) << c.what;
        EXPECT_FALSE(body.value("message", "").empty()) << c.what;
        EXPECT_EQ(reply.headers["content-type"], "application/json") << c.what;
    }
    // A row recorded from a refused request for the default game would show up in this list. The
    // asking player, with score 0 and no name, must not appear in it either.
    json ranks = lb.Json("/get_send_score_three_tab", GameParams("watcher", 0, ""))["ranks"];
    EXPECT_TRUE(ranks["rankall"]["players"].empty()) << ranks.dump();
}

TEST_P(LeaderboardServiceTest, TheGamesOwnRequestsAndUnknownExtrasAreAccepted) {
    LeaderboardHarness lb(GetParam());
    ASSERT_TRUE(lb.ok());
    // Besides the upper limits, these cover the smallest queries that work, a score of 0 and a
    // parameter the server does not know, which must be ignored and not refused.
    const std::string good[] = {
        "/send_score?" + Game({}),
        "/send_score?ime=d&name_game=B&score=0",
        "/send_score?" + Game({{"score", "2147483647"}, {"take", "50"}, {"avt", "1000"}}),
        "/get_send_score_three_tab?ime=d&name_game=B",
        "/get_send_score_three_tab?" + Game({{"future_option", "1"}}),
        "/get_more_rank?" + Game({{"page", "10000"}, {"type", "2"}, {"take", "1"}}),
        "/send_score?" + Game({{"player_name", "A+B"}}),  // '+' is a space
    };
    for (const std::string& target : good) {
        HttpReply reply = HttpGet(lb.port, target);
        EXPECT_EQ(reply.status, 200) << target << ": " << reply.body;
    }
}

TEST_P(LeaderboardServiceTest, EachClientAddressHasItsOwnRequestLimit) {
    LeaderboardHarness lb(GetParam(), {"--rate-limit", "5"});
    ASSERT_TRUE(lb.ok());
    // The same player is used throughout, and only the source address changes further down, so the
    // allowance is seen to belong to the address and not to the ime.
    Params query = GameParams("dev-1", 1, "Ann");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lb.Get("/send_score", query).status, 200) << i;
    // The sixth request goes to another path than the first five, which shows that the paths share
    // one count.
    HttpReply refused = lb.Get("/get_send_score_three_tab", query);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(json::parse(refused.body, nullptr, false).value("status", 0), 429);
    // Retry-After is given in seconds, and 12 is what five requests a minute work out to: 60 / 5.
    EXPECT_EQ(refused.headers["retry-after"], "12");
    // Another loopback address still has its whole allowance; the load balancer's probe is free.
    EXPECT_EQ(lb.Get("/send_score", query, "127.0.0.2").status, 200);
    EXPECT_EQ(HttpGet(lb.port, "/health").status, 200);
}

// Two servers run side by side and differ only in the option, so a difference in the header can
// come from nothing else.
TEST_P(LeaderboardServiceTest, CrossOriginHeaderOnlyWhenAnOriginIsAllowed) {
    LeaderboardHarness open(GetParam(), {"--allow-origin", "http://127.0.0.1:8000"});
    LeaderboardHarness closed(GetParam());
    ASSERT_TRUE(open.ok() && closed.ok());
    // One good request, one refused for its missing parameters, and /health. The header has to be
    // on error replies too, because without it a browser hides the reply from the page's script.
    for (const std::string& target :
         {"/get_send_score_three_tab?" + Game({}), std::string("/send_score?bad"), std::string("/health")}) {
        EXPECT_EQ(HttpGet(open.port, target).headers["access-control-allow-origin"], "http://127.0.0.1:8000")
            << target;
        // Counting the key tells a missing header from one sent with an empty value, which the []
        // operator would not.
        EXPECT_EQ(HttpGet(closed.port, target).headers.count("access-control-allow-origin"), 0u) << target;
    }
}

TEST_P(LeaderboardServiceTest, LogsOneLinePerRequestWithoutThePlayersId) {
    LeaderboardHarness lb(GetParam());
    ASSERT_TRUE(lb.ok());
    // A distinctive id, so that finding it anywhere in the log can only mean the server wrote it
    // there.
    const std::string secret = "0f1e2d3c-aaaa-4bbb-8ccc-device000042";
    lb.Get("/send_score", GameParams(secret, 10, "Ann"));
    lb.Get("/get_send_score_three_tab", GameParams(secret, 10, "Ann"));
    lb.Get("/nowhere", {});
    std::string log = lb.Log();
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
    EXPECT_EQ(log.find("Ann"), std::string::npos) << log;
    size_t requestLines = 0;
    // Each search resumes one character past the last match. The unknown path is logged as well,
    // so three requests must give three matches.
    for (size_t at = log.find(" GET "); at != std::string::npos; at = log.find(" GET ", at + 1))
        ++requestLines;
    EXPECT_EQ(requestLines, 3u) << log;
    EXPECT_NE(log.find("/send_score 200"), std::string::npos) << log;
    // The tag stands in for the id, so one player's requests can still be followed through the log
    // without the id being written.
    EXPECT_NE(log.find("player=" + lbserver::PlayerTag(secret)), std::string::npos) << log;
    EXPECT_NE(log.find("/nowhere 404"), std::string::npos) << log;
    EXPECT_NE(lb.Stdout().find("listening on 127.0.0.1:" + std::to_string(lb.port)), std::string::npos);
}

// Five requests fit the limit and the sixth does not: two 200s, one 400, one 404, one 503 and one
// 429. The expected counters below are this sequence added up, so adding or moving a request
// changes them.
TEST(LeaderboardMetricsTest, CountsRequestsByPathAndStatusLatencyRefusalsAndStoreErrors) {
    LeaderboardHarness lb("redis", {"--rate-limit", "5"});
    ASSERT_TRUE(lb.ok());
    lb.Get("/send_score", GameParams("dev-1", 10, "Ann"));
    lb.Get("/send_score", GameParams("dev-2", 20, "Bob"));
    lb.Get("/send_score", GameParams("dev-3", -1, "Cy"));
    // Unknown paths must all be counted under path="other". Otherwise each made-up path would add
    // a new series to the metrics.
    lb.Get("/nowhere/" + std::string(40, 'x'), {});
    // Redis goes away before the fifth request, which therefore gets 503 and is the one store
    // error. The sixth is refused by the limit before it reaches the store, so that counter stays
    // at 1.
    lb.StopRedis();
    lb.Get("/get_more_rank", GameParams("dev-1", 0, "", {{"type", "2"}}));
    lb.Get("/send_score", GameParams("dev-1", 10, "Ann"));  // the sixth: over the limit
    // Scraped from a different address, since the one used so far has spent its allowance.
    HttpReply metrics = HttpGet(lb.port, "/metrics", "127.0.0.9");
    ASSERT_EQ(metrics.status, 200);
    // rfind with position 0 tests for a prefix, so a charset may follow the version.
    EXPECT_EQ(metrics.headers["content-type"].rfind("text/plain; version=0.0.4", 0), 0u);
    // Every sample line is NAME{LABELS} VALUE and every name has its TYPE.
    std::istringstream lines(metrics.body);
    std::map<std::string, double> samples;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# ", 0) == 0) continue;
        // Splits at the last space, because a label value may itself contain spaces while the
        // number cannot.
        size_t space = line.rfind(' ');
        ASSERT_NE(space, std::string::npos) << line;
        std::string name = line.substr(0, space);
        // A sample without labels has no brace; find then gives npos and substr keeps the whole
        // name.
        std::string family = name.substr(0, name.find('{'));
        // A histogram declares its TYPE once under the base name, so
        // mirrowen_request_duration_seconds_bucket has to be looked up as
        // mirrowen_request_duration_seconds. The suffix is cut only if that base is declared a
        // histogram, which leaves alone a plain metric whose own name ends in _count.
        for (const char* part : {"_bucket", "_sum", "_count"}) {
            std::string suffix(part);
            if (family.size() > suffix.size() && family.ends_with(suffix) &&
                metrics.body.find("# TYPE " + family.substr(0, family.size() - suffix.size()) +
                                  " histogram") != std::string::npos) {
                family.resize(family.size() - suffix.size());
            }
        }
        // The trailing space stops a name from matching a longer one that begins with it.
        EXPECT_NE(metrics.body.find("# TYPE " + family + " "), std::string::npos) << line;
        samples[name] = std::stod(line.substr(space + 1));
    }
    // The keys are the sample names exactly as printed, labels and their order included. A sample
    // that is missing reads as 0 and so fails these checks.
    EXPECT_EQ(samples["mirrowen_requests_total{path=\"/send_score\",status=\"200\"}"], 2);
    EXPECT_EQ(samples["mirrowen_requests_total{path=\"/send_score\",status=\"400\"}"], 1);
    EXPECT_EQ(samples["mirrowen_requests_total{path=\"/send_score\",status=\"429\"}"], 1);
    EXPECT_EQ(samples["mirrowen_requests_total{path=\"other\",status=\"404\"}"], 1);
    EXPECT_EQ(samples["mirrowen_requests_total{path=\"/get_more_rank\",status=\"503\"}"], 1);
    EXPECT_EQ(samples["mirrowen_store_errors_total"], 1);
    EXPECT_EQ(samples["mirrowen_rate_limited_total"], 1);
    // Six includes the request refused by the limit but not the scrape itself.
    EXPECT_EQ(samples["mirrowen_request_duration_seconds_count"], 6);
    // Histogram buckets are cumulative: +Inf holds every observation, so it equals the count and
    // is at least as large as the 2.5 bucket.
    EXPECT_EQ(samples["mirrowen_request_duration_seconds_bucket{le=\"+Inf\"}"], 6);
    EXPECT_GE(samples["mirrowen_request_duration_seconds_bucket{le=\"+Inf\"}"],
              samples["mirrowen_request_duration_seconds_bucket{le=\"2.5\"}"]);
    EXPECT_GT(samples["mirrowen_request_duration_seconds_sum"], 0);
    EXPECT_GE(samples["mirrowen_connections_open"], 1) << "the scrape's own connection is open";
}

TEST(LeaderboardRedisTest, LosingRedisTurnsRepliesInto503AndHealthFails) {
    LeaderboardHarness lb("redis");
    ASSERT_TRUE(lb.ok());
    // Checked while Redis is still up, so that the 503 at the end can only come from stopping it.
    EXPECT_EQ(HttpGet(lb.port, "/health").status, 200);
    lb.StopRedis();
    HttpReply reply = lb.Get("/get_send_score_three_tab", GameParams("dev-1", 10, "Ann"));
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(json::parse(reply.body, nullptr, false).value("status", 0), 503);
    EXPECT_EQ(HttpGet(lb.port, "/health").status, 503);
}

TEST(LeaderboardRedisTest, HealthFailsWithTheReasonWhileWritesFailAndRecoversWithoutRequests) {
    LeaderboardHarness lb("redis");
    ASSERT_TRUE(lb.ok());
    ASSERT_EQ(lb.Get("/send_score", GameParams("dev-1", 10, "Ann")).status, 200);
    // Redis still answers and reads, but refuses every write (as when its memory is full).
    ASSERT_EQ(RedisCommand(lb.RedisPort(), {"CONFIG", "SET", "maxmemory-policy", "noeviction"}), "OK");
    // Under noeviction Redis may not drop keys to make room, so a limit of one byte makes it
    // refuse commands that need memory while it goes on answering reads.
    ASSERT_EQ(RedisCommand(lb.RedisPort(), {"CONFIG", "SET", "maxmemory", "1"}), "OK");
    EXPECT_EQ(lb.Get("/send_score", GameParams("dev-2", 20, "Bob")).status, 503);
    HttpReply health = HttpGet(lb.port, "/health");
    EXPECT_EQ(health.status, 503);
    // The message has to name the failing writes, since Redis can still be reached and a bare 503
    // would not tell the two troubles apart.
    EXPECT_NE(json::parse(health.body, nullptr, false).value("message", "").find("cannot write"),
              std::string::npos)
        << health.body;
    EXPECT_EQ(lb.Get("/get_more_rank", GameParams("dev-1", 0, "", {{"type", "2"}})).status, 200)
        << "reads go on";
    // Once writes work again /health sees it by itself: a balancer sends no requests meanwhile.
    ASSERT_EQ(RedisCommand(lb.RedisPort(), {"CONFIG", "SET", "maxmemory", "0"}), "OK");
    int status = 0;
    // Waits up to about five seconds, 50 tries 100 ms apart. Only /health is asked, so a recovery
    // that needed a successful /send_score first would fail here.
    for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
        status = HttpGet(lb.port, "/health").status;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(lb.Get("/send_score", GameParams("dev-2", 20, "Bob")).status, 200);
}

TEST(LeaderboardRedisTest, ARestartOfRedisFailsNoRequest) {
    LeaderboardHarness lb("redis");
    ASSERT_TRUE(lb.ok());
    // Requests at once, so the server keeps several connections to Redis.
    std::vector<std::thread> players;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it. lb can be taken by
        // reference, since the threads are joined before it goes away.
        players.emplace_back([&lb, t] {
            for (int i = 0; i < 10; ++i)
                lb.Get("/send_score", GameParams("dev-" + std::to_string(t), 10 + i, "A"));
        });
    }
    for (std::thread& t : players) t.join();
    ASSERT_TRUE(lb.RestartRedis());
    // The restart breaks the connections the server kept. Twenty requests in a row give it the
    // chance to pick up such dead connections, and none of them may turn into an error for the
    // client.
    for (int i = 0; i < 20; ++i) {
        HttpReply reply = lb.Get("/get_send_score_three_tab", GameParams("dev-1", 30 + i, "Ann"));
        EXPECT_EQ(reply.status, 200) << "request " << i << " after the restart: " << reply.body;
    }
    EXPECT_EQ(HttpGet(lb.port, "/health").status, 200);
    // With Redis gone for good the request fails, logged once with one prefix.
    lb.StopRedis();
    EXPECT_EQ(lb.Get("/send_score", GameParams("dev-1", 99, "Ann")).status, 503);
    std::string log = lb.Log();
    EXPECT_NE(log.find("store: cannot reach redis at 127.0.0.1:" + std::to_string(lb.RedisPort())),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("store: store:"), std::string::npos) << log;
}

TEST(LeaderboardCommandLineTest, BadOptionsStopTheProgramWithAReason) {
    TestDir dir("options");
    // Each entry is added to a command line that already has a usable --db. The last one is well
    // formed, but nothing is expected to listen on port 1, so there it is the unreachable store
    // that must stop the start.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"},
        {"--port", "x"},
        {"--store", "files"},
        {"--redis", "nohost"},
        {"--redis", "127.0.0.1:6379,"},
        {"--redis-cache-ms", "-1"},
        {"--redis-home", "Block_quorvat_jewelcu=2"},  // one server only
        {"--redis-home", "Block_quorvat_jewelcu"},
        {"--rate-limit", "0"},
        {"--bogus", "1"},
        {"--port"},
        {"--store", "redis", "--redis", "127.0.0.1:1"},
    };
    for (const std::vector<std::string>& extra : bad) {
        std::vector<std::string> argv = {MIRROWEN_LEADERBOARD_BIN, "--db", dir.File("x.sqlite")};
        argv.insert(argv.end(), extra.begin(), extra.end());
        TestProcess process;
        ASSERT_TRUE(process.Start(argv, dir.File("out"), dir.File("err")));
        // Allows about five seconds, 500 polls of 10 ms, so a program that wrongly keeps serving
        // fails the check below and does not hang the test.
        int polls = 0;
        while (process.Running() && ++polls < 500) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(process.Running()) << extra[0];
        EXPECT_FALSE(ReadWholeFile(dir.File("err")).empty()) << extra[0];
        // The refusal must come before the server announces itself, as whoever waits for that line
        // would take it for a working server.
        EXPECT_EQ(ReadWholeFile(dir.File("out")).find("listening"), std::string::npos) << extra[0];
    }
}

// The lambda uses the store name as the test's suffix in place of an index. gtest allows only
// letters, digits and underscores there, which a new store name must respect.
INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardServiceTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

TEST(LeaderboardCommandLineTest, ASecondServerOnATakenPortRefusesToStart) {
    LeaderboardHarness first("sqlite");
    ASSERT_TRUE(first.ok());
    TestDir dir("taken");
    TestProcess second;
    // The second server gets a database of its own, so the port is the only thing the two can
    // clash over.
    ASSERT_TRUE(second.Start(
        {MIRROWEN_LEADERBOARD_BIN, "--port", std::to_string(first.port), "--db", dir.File("x.sqlite")},
        dir.File("out"), dir.File("err")));
    int polls = 0;
    while (second.Running() && ++polls < 500) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(second.Running());
    EXPECT_NE(ReadWholeFile(dir.File("err")).find("cannot listen"), std::string::npos);
    EXPECT_EQ(HttpGet(first.port, "/health").status, 200);
}

TEST(LeaderboardCommandLineTest, ASecondServerOnTheSameDatabaseExitsWithAReason) {
    LeaderboardHarness first("sqlite");
    ASSERT_TRUE(first.ok());
    first.Get("/send_score", GameParams("dev-1", 10, "Ann"));
    TestDir dir("second");
    TestProcess second;
    // Port 0 lets the system pick a free port, so here the database file is the only thing shared
    // with the first server.
    ASSERT_TRUE(second.Start({MIRROWEN_LEADERBOARD_BIN, "--port", "0", "--db", first.DbFile()},
                             dir.File("out"), dir.File("err")));
    int polls = 0;
    while (second.Running() && ++polls < 500) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(second.Running()) << "a second server serves the same database";
    EXPECT_EQ(second.exitStatus(), 1);
    EXPECT_NE(ReadWholeFile(dir.File("err")).find("another server is already using " + first.DbFile()),
              std::string::npos)
        << ReadWholeFile(dir.File("err"));
    EXPECT_EQ(ReadWholeFile(dir.File("out")).find("listening"), std::string::npos);
    // The first one serves on; once it is gone the file is free again.
    EXPECT_EQ(HttpGet(first.port, "/health").status, 200);
    ASSERT_TRUE(first.Restart());
    EXPECT_EQ(first.Get("/send_score", GameParams("dev-2", 20, "Bob")).status, 200);
}

TEST(LeaderboardCommandLineTest, ABackupWhileTheServerWritesIsWholeAndConsistent) {
    // The limit is set far out of reach, because the writer below sends as fast as it can from a
    // single address.
    LeaderboardHarness lb("sqlite", {"--rate-limit", "100000000"});
    ASSERT_TRUE(lb.ok());
    // These 20 players are stored before the backup starts, so the copy must hold all of them. The
    // late ones race with it and may or may not be included.
    for (int i = 0; i < 20; ++i) lb.Get("/send_score", GameParams("early-" + std::to_string(i), 10 + i, "E"));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i)
            lb.Get("/send_score", GameParams("late-" + std::to_string(i), 5 + i, "L"));
    });
    TestDir dir("backup");
    TestProcess backup;
    ASSERT_TRUE(
        backup.Start({MIRROWEN_LEADERBOARD_BIN, "backup", "--db", lb.DbFile(), dir.File("copy.sqlite")},
                     dir.File("out"), dir.File("err")));
    int polls = 0;
    while (backup.Running() && ++polls < 1000) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The writer is stopped and joined before the ASSERT below, which may leave the function
    // early; destroying a thread that is still joinable ends the whole program.
    stop = true;
    writer.join();
    ASSERT_EQ(backup.exitStatus(), 0) << ReadWholeFile(dir.File("err"));
    lbserver::SqliteConnection copy(dir.File("copy.sqlite"));
    // SQLite answers this check with the single row "ok" when it finds no damage.
    EXPECT_EQ(lbserver::AsText(copy.QueryOne("PRAGMA integrity_check", {}).value_or(nullptr)), "ok");
    // One moment of the store: every early score, and each player's three periods together.
    EXPECT_EQ(
        lbserver::AsInt(
            copy.QueryOne("SELECT count(*) FROM scores WHERE ime LIKE 'early-%'", {}).value_or(nullptr)),
        60);
    // One accepted score gives a player three rows, one for each period, so 20 early players make
    // the 60 rows above. A player with any other number of rows would mean the copy caught a write
    // half done.
    EXPECT_EQ(lbserver::AsInt(copy.QueryOne("SELECT count(*) FROM (SELECT ime FROM scores GROUP BY ime "
                                            "HAVING count(*) != 3)",
                                            {})
                                  .value_or(nullptr)),
              0);
    // The same check across tables: a score whose player is missing would show that the two were
    // copied at different moments.
    EXPECT_EQ(lbserver::AsInt(
                  copy.QueryOne("SELECT count(*) FROM scores WHERE ime NOT IN (SELECT ime FROM players)", {})
                      .value_or(nullptr)),
              0);
}

TEST(LeaderboardCommandLineTest, ABackupWithoutItsArgumentsOrDatabaseFailsAndLeavesNoFile) {
    TestDir dir("backup");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 stands for a command line that lacks an argument, 1 for a database that cannot be
    // backed up: first a file that does not exist, then a directory.
    const Case cases[] = {
        {{"backup"}, 2},
        {{"backup", "--db", dir.File("x.sqlite")}, 2},
        {{"backup", "--db", dir.File("missing.sqlite"), dir.File("copy.sqlite")}, 1},
        {{"backup", "--db", dir.root, dir.File("copy.sqlite")}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {MIRROWEN_LEADERBOARD_BIN};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        TestProcess backup;
        ASSERT_TRUE(backup.Start(argv, dir.File("out"), dir.File("err")));
        int polls = 0;
        while (backup.Running() && ++polls < 500) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(backup.exitStatus(), c.status) << c.args.size();
        EXPECT_FALSE(ReadWholeFile(dir.File("err")).empty());
        EXPECT_FALSE(std::filesystem::exists(dir.File("copy.sqlite")));
        // SQLite creates a missing file when it is opened in its default mode, so a mistyped path
        // could otherwise leave an empty database behind.
        EXPECT_FALSE(std::filesystem::exists(dir.File("missing.sqlite"))) << "the backup made the database";
    }
}
