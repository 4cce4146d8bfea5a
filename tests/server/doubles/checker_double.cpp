// A stand-in for the replay checker in the server's tests: not a checker at all. Its "replay" is a
// line that says how to behave, so a test can make it answer anything, or misbehave the ways a
// hostile replay could make a real checker misbehave:
//   play TYPE PLAYER SCORE   the answer of a game played again
//   daily TYPE PLAYER SCORE DATE SEED   the same for a daily challenge's game
//   refuse REASON            the answer for a replay that would not play
//   spin | sleep | grow | babble | crash | garble
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t GROW_STEP = 1 << 20;

[[noreturn]] void Grow() {
    std::vector<char*> blocks;
    for (;;) {
        char* block = static_cast<char*>(std::malloc(GROW_STEP));
        if (!block) std::abort();
        std::memset(block, 1, GROW_STEP);
        blocks.push_back(block);
    }
}

[[noreturn]] void Spin() {
    volatile unsigned long n = 0;
    for (;;) n = n + 1;
}

}  // namespace

int main() {
    std::string line;
    std::getline(std::cin, line);
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "play") {
        int type = 0;
        std::string player;
        long long score = 0;
        words >> type >> player >> score;
        std::printf(
            "{\"ok\":true,\"type\":%d,\"player\":\"%s\",\"name\":\"Ann\",\"score\":%lld,\"daily\":\"\","
            "\"rules\":1}\n",
            type, player.c_str(), score);
        return 0;
    }
    if (verb == "daily") {
        int type = 0;
        std::string player, date, seed;
        long long score = 0;
        words >> type >> player >> score >> date >> seed;
        std::printf(
            "{\"ok\":true,\"type\":%d,\"player\":\"%s\",\"name\":\"Ann\",\"score\":%lld,\"daily\":\"%s\","
            "\"seed\":\"%s\",\"rules\":1}\n",
            type, player.c_str(), score, date.c_str(), seed.c_str());
        return 0;
    }
    if (verb == "refuse") {
        std::string reason;
        std::getline(words >> std::ws, reason);
        std::printf("{\"ok\":false,\"reason\":\"%s\"}\n", reason.c_str());
        return 2;
    }
    if (verb == "spin") Spin();
    if (verb == "sleep") {
        for (;;) pause();
    }
    if (verb == "grow") Grow();
    if (verb == "babble") {
        for (;;) std::fputs("{\"ok\":true,", stdout);
    }
    if (verb == "crash") std::abort();
    std::puts("this is not JSON");
    return 0;
}
