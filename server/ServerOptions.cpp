/*
 * Reads the command line into a ServerOptions and works out the default paths of the database and
 * the checker. ParseServerOptions looks each option up in the table of Setters, whose functions
 * check the value and store it, or fill in the error and return false. Checks that need more than
 * one option wait until all arguments are read. The first error ends the parsing, and no options
 * are returned.
 */
#include "ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace lbserver {

namespace {

// Takes the text only if the number fills it to the end and lies within lo and hi, both included.
// "12x" stops at the x and is refused, as are an empty text, a leading space or plus sign, and a
// number too large for an int.
std::optional<int> ParseInt(const std::string& text, int lo, int hi) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

// `out` changes only on success, so a refused value leaves the former one in place. `name` serves
// the error text alone.
bool SetInt(const std::string& name, const std::string& value, int lo, int hi, int& out, std::string& error) {
    std::optional<int> parsed = ParseInt(value, lo, hi);
    if (!parsed) {
        error = name + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    out = *parsed;
    return true;
}

bool SetRedis(const std::string& value, ServerOptions& o, std::string& error) {
    // The list given replaces the one before it, whether that was the default or came from an
    // earlier --redis.
    o.redis.clear();
    // The bound is <= so that an empty piece is still looked at: an empty value or a trailing
    // comma gives an empty address, which is refused below. For "a:1,b:2", of 7 characters, the
    // pieces start at 0 and 4; after the last one `start` is 8 and the loop ends.
    for (size_t start = 0; start <= value.size();) {
        size_t end = std::min(value.find(',', start), value.size());
        std::string address = value.substr(start, end - start);
        // The last colon parts host from port, so a host may hold colons itself: "::1:6379" gives
        // the host "::1" and the port 6379.
        size_t colon = address.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            error = "--redis needs HOST:PORT[,HOST:PORT...]";
            return false;
        }
        RedisAddress redis{address.substr(0, colon), 0};
        if (!SetInt("--redis", address.substr(colon + 1), 1, 65535, redis.port, error)) return false;
        o.redis.push_back(redis);
        start = end + 1;
    }
    return true;
}

// Splits its list as SetRedis does. Whether a server of that number exists is not checked here,
// because --redis may still follow on the command line; ParseServerOptions does it at the end.
bool SetRedisHomes(const std::string& value, ServerOptions& o, std::string& error) {
    o.redisHomes.clear();
    for (size_t start = 0; start <= value.size();) {
        size_t end = std::min(value.find(',', start), value.size());
        std::string home = value.substr(start, end - start);
        size_t equals = home.rfind('=');
        int server = 0;
        // SetInt leaves a message of its own about the number, and the next line replaces it with
        // one that shows the whole form.
        if (equals == std::string::npos || equals == 0 ||
            !SetInt("--redis-home", home.substr(equals + 1), 1, 1024, server, error)) {
            error = "--redis-home needs BOARD=N[,BOARD=N...], N counting the --redis servers from 1";
            return false;
        }
        // People count the servers from 1 and the list counts from 0, so "BOARD=1" stores index 0.
        // A board named twice keeps the later server.
        o.redisHomes[home.substr(0, equals)] = static_cast<size_t>(server - 1);
        start = end + 1;
    }
    return true;
}

bool SetStore(const std::string& value, ServerOptions& o, std::string& error) {
    if (value != "sqlite" && value != "redis") {
        error = "--store is sqlite or redis";
        return false;
    }
    o.store = value;
    return true;
}

// Splits at the last colon, so a board's name may hold colons: "a:b:3" is board "a:b" with type 3.
bool SetBoard(const std::string& value, ServerOptions& o, std::string& error) {
    size_t eq = value.rfind(':');
    int type = 0;
    if (eq == std::string::npos || eq == 0 ||
        !SetInt("--board", value.substr(eq + 1), 0, 1 << 30, type, error)) {
        error = "--board needs NAME_GAME:TYPE";
        return false;
    }
    // The first --board drops the default boards, and those after it add to the new table. Without
    // the flag, each would wipe out the one before.
    if (!o.boardsGiven) o.boards.clear();
    o.boardsGiven = true;
    o.boards[value.substr(0, eq)] = type;
    return true;
}

using Setter = std::function<bool(const std::string&, ServerOptions&, std::string&)>;

// The table from an option's name to the function that stores its value. An option that takes a
// value needs a line here and one in ServerUsage; those without a value are handled in
// ParseServerOptions.
const std::map<std::string, Setter>& Setters() {
    // Makes a setter for a text field, given as a pointer to the member. It takes whatever text
    // comes and cannot fail.
    auto text = [](std::string ServerOptions::*field) {
        return [field](const std::string& v, ServerOptions& o, std::string&) {
            o.*field = v;
            return true;
        };
    };
    // Makes a setter for a whole number within lo and hi. The inner function captures by copy
    // because it lives on in the static table after these parameters are gone; `name` is copied as
    // a pointer, so it must point to text that lasts, such as a literal.
    auto number = [](const char* name, int ServerOptions::*field, int lo, int hi) {
        return [=](const std::string& v, ServerOptions& o, std::string& e) {
            return SetInt(name, v, lo, hi, o.*field, e);
        };
    };
    // Static, so it is built at the first call and every later call returns the same map.
    static const std::map<std::string, Setter> setters = {
        {"--host", text(&ServerOptions::host)},
        {"--port", number("--port", &ServerOptions::port, 0, 65535)},
        {"--port-file", text(&ServerOptions::portFile)},
        {"--store", SetStore},
        {"--db", text(&ServerOptions::db)},
        {"--redis", SetRedis},
        {"--redis-home", SetRedisHomes},
        {"--redis-cache-ms", number("--redis-cache-ms", &ServerOptions::redisCacheMs, 0, 60000)},
        {"--clock-file", text(&ServerOptions::clockFile)},
        {"--rate-limit", number("--rate-limit", &ServerOptions::rateLimit, 1, 100000000)},
        {"--allow-origin", text(&ServerOptions::allowOrigin)},
        {"--threads", number("--threads", &ServerOptions::threads, 1, 1024)},
        {"--connections-per-address",
         number("--connections-per-address", &ServerOptions::connectionsPerAddress, 1, 1000000)},
        {"--max-connections", number("--max-connections", &ServerOptions::maxConnections, 1, 1000000)},
        {"--request-timeout", number("--request-timeout", &ServerOptions::requestTimeoutSeconds, 1, 3600)},
        {"--verifier", text(&ServerOptions::verifier)},
        {"--board", SetBoard},
        {"--replay-max-bytes", number("--replay-max-bytes", &ServerOptions::replayMaxBytes, 1024, 16 << 20)},
        {"--verify-cpu-seconds", number("--verify-cpu-seconds", &ServerOptions::verifyCpuSeconds, 1, 600)},
        {"--verify-memory-mb", number("--verify-memory-mb", &ServerOptions::verifyMemoryMb, 8, 65536)},
        {"--verify-address-space-mb",
         number("--verify-address-space-mb", &ServerOptions::verifyAddressSpaceMb, 0, 1 << 20)},
        {"--verify-timeout", number("--verify-timeout", &ServerOptions::verifyTimeoutSeconds, 1, 3600)},
        {"--verify-workers", number("--verify-workers", &ServerOptions::verifyWorkers, 1, 256)},
        {"--verify-queue", number("--verify-queue", &ServerOptions::verifyQueue, 0, 100000)},
        {"--daily-keep-days", number("--daily-keep-days", &ServerOptions::dailyKeepDays, 1, 3660)},
        {"--verify-per-address", number("--verify-per-address", &ServerOptions::verifyPerAddress, 1, 1000)},
    };
    return setters;
}

}  // namespace

// Goes through the arguments from left to right, so when a text or number option is repeated the
// last value stands.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        // Help does not end the parsing: an error in a later argument still wins, and RunServer
        // then prints that error instead.
        if (args[i] == "--help" || args[i] == "-h") {
            options.help = true;
            continue;
        }
        if (args[i] == "--verified-only") {
            options.verifiedOnly = true;
            continue;
        }
        // The iterator may be compared with the end from a second call because both calls return
        // the same map.
        auto it = Setters().find(args[i]);
        if (it == Setters().end()) {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return std::nullopt;
        }
        // Steps `i` on to the value, so that the loop does not read it again as an option. The
        // check above makes sure there is one.
        if (!it->second(args[++i], options, error)) return std::nullopt;
    }
    // Done after the loop so that --redis and --redis-home may come in either order. The stored
    // index is turned back into the number the user typed: index 2 with two servers reads "on
    // server 3 of 2".
    for (const auto& [board, server] : options.redisHomes) {
        if (server >= options.redis.size()) {
            error = "--redis-home puts " + board + " on server " + std::to_string(server + 1) + " of " +
                    std::to_string(options.redis.size());
            return std::nullopt;
        }
    }
    // The value is sent as a reply header, where a line break would end the header and start
    // another.
    if (options.allowOrigin.find_first_of("\r\n") != std::string::npos) {
        error = "--allow-origin may not hold a line break";
        return std::nullopt;
    }
    return options;
}

// The defaults here are plain text, not read from ServerOptions, so a default changed there must
// be changed here by hand.
std::string ServerUsage() {
    return "mirrowen-leaderboard [options]\n"
           "  --host ADDR          address to listen on (default 127.0.0.1)\n"
           "  --port N             port (default 8080; 0 picks a free one)\n"
           "  --port-file FILE     write the port into FILE once listening\n"
           "  --store sqlite|redis where the ranks live (default sqlite)\n"
           "  --db FILE            SQLite file (default $XDG_DATA_HOME/mirrowen/leaderboard.sqlite)\n"
           "  --redis HOST:PORT[,HOST:PORT...]\n"
           "                       Redis server (default 127.0.0.1:6379); with several, each\n"
           "                       leaderboard lives on one of them, picked by its name\n"
           "  --redis-home BOARD=N[,BOARD=N...]\n"
           "                       keep leaderboard BOARD on the Nth --redis server instead\n"
           "  --redis-cache-ms N   a page of ranks read from Redis serves other reads for up to\n"
           "                       N ms (default 1000; 0: never); a reader's own row is always fresh\n"
           "  --clock-file FILE    tests only: take the current UTC time from FILE\n"
           "  --rate-limit N       requests per minute per client address (default 600)\n"
           "  --allow-origin ORIG  send Access-Control-Allow-Origin: ORIG (the web build)\n"
           "  --threads N          threads, each running an event loop (default 64)\n"
           "  --connections-per-address N\n"
           "                       open connections one client address may hold (default 32)\n"
           "  --max-connections N  open connections in all (default 10000, at most what the\n"
           "                       open-file limit allows)\n"
           "  --request-timeout S  seconds a whole request may take to arrive, from the connection\n"
           "                       or the previous reply (default 10)\n"
           "  --verified-only      the rankings show only scores whose replay was checked\n"
           "  --daily-keep-days N  days each daily challenge's board is kept after its day (30)\n"
           "  --verifier FILE      the replay checker (default: mirrowen-verify beside this program,\n"
           "                       else in ../games from it)\n"
           "  --board NAME:TYPE    replays for board NAME must be games of TYPE; repeat for each board\n"
           "                       (default: the game's four boards)\n"
           "  --replay-max-bytes N largest replay /send_replay takes (default 131072)\n"
           "  --verify-cpu-seconds S\n"
           "                       CPU time one check may use (default 2)\n"
           "  --verify-memory-mb N resident memory one check may use (default 256)\n"
           "  --verify-address-space-mb N\n"
           "                       address space one check may map (default 1024; 0: no cap, for\n"
           "                       checkers built with a sanitizer)\n"
           "  --verify-timeout S   wall-clock seconds one check may take (default 5)\n"
           "  --verify-workers N   checks running at once (default 2)\n"
           "  --verify-queue N     checks waiting for a worker, in all (default 32)\n"
           "  --verify-per-address N\n"
           "                       checks running or waiting for one client address (default 2)\n"
           "mirrowen-leaderboard backup --db FILE OUT\n"
           "                       copy the SQLite store FILE to OUT, while a server may be writing\n";
}

// A variable that is set but empty counts as unset. With HOME at /home/user and no XDG_DATA_HOME,
// the result is /home/user/.local/share/mirrowen/leaderboard.sqlite; without HOME too, the path
// starts at the current directory. It only puts the path together: OpenStore creates the
// directories.
std::string DefaultDatabasePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base = (xdg && *xdg) ? xdg : std::string(home && *home ? home : ".") + "/.local/share";
    return base + "/mirrowen/leaderboard.sqlite";
}

// Finds the checker from where the running program lies, not from the current directory. The link
// in /proc is Linux's; if it cannot be read, the bare program name is returned.
std::string DefaultVerifierPath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "mirrowen-verify";
    // The game's package puts its programs in games/ beside the server's bin/.
    const std::filesystem::path beside = self.parent_path() / "mirrowen-verify";
    // For a server at /opt/game/bin/server, `beside` is in /opt/game/bin and this is in
    // /opt/game/games.
    const std::filesystem::path games = self.parent_path().parent_path() / "games" / "mirrowen-verify";
    if (!std::filesystem::is_regular_file(beside, ec) && std::filesystem::is_regular_file(games, ec))
        return games.string();
    // Also the answer when neither file exists, so the caller cannot take the path as proof that a
    // checker is there.
    return beside.string();
}

}  // namespace lbserver
