/*
 * Turns the program's arguments into a CommandLine of flags, values and settings. Parse walks the
 * arguments once, and its `value` helper fetches what follows an option and moves the index past
 * it. Bad input doesn't stop the walk: it adds to `warnings`, or to `errors` for a folder option
 * without its folder, and the field keeps what it had. The number helpers write their result only
 * on success, which is what makes that hold.
 */
#include "game/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "shared/daily/DailySeed.h"

namespace {

// Tells a number outside the limits from text that is no number, so that --seed can word its
// warning to fit.
enum class Whole { Ok, NotANumber, OutOfRange };

Whole ParseWhole(const std::string& text, long long min, long long max, long long& out) {
    // strtoll would skip leading white space, so it is refused here first. A sign is still
    // accepted.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return Whole::NotANumber;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old ERANGE would
    // otherwise look like a new one.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Checked before the range, so digits followed by other text are NotANumber even when the
    // digits alone would overflow.
    if (end == text.c_str() || *end != '\0') return Whole::NotANumber;
    if (errno == ERANGE || v < min || v > max) return Whole::OutOfRange;
    out = v;
    return Whole::Ok;
}

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    return ParseWhole(text, min, max, out) == Whole::Ok;
}

// Without their value the game would fall back to the player's own folders, so a missing or
// empty value stops the run.
bool IsPathOption(const std::string& flag) {
    return flag == "--data-dir" || flag == "--cache-dir";
}

bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    long long a = 0, b = 0;
    // "800x600" splits at the first small x into 800 and 600, each of which must lie between 64
    // and 8192. Both halves are parsed before either is stored, so a bad height doesn't leave a
    // new width behind.
    if (x == std::string::npos || !ParseInt(text.substr(0, x), 64, 8192, a) ||
        !ParseInt(text.substr(x + 1), 64, 8192, b))
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// This text is kept by hand apart from Parse, so an option or default changed there needs its line
// changed here too.
const char* CommandLine::Usage() {
    return "usage: mirrowen [options]\n"
           "  --type N            game type to open directly: 8, 9, 10 or 11\n"
           "  --daily YYYY-MM-DD  open that UTC day's daily challenge\n"
           "  --scene NAME        first scene (Menu or GamePlay)\n"
           "  --seed N            seed of the random source (replays a game)\n"
           "  --size WxH          window size in pixels (default: the last one, else 540x960)\n"
           "  --fullscreen        start fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --fps               show the frame-rate overlay\n"
           "  --data-dir DIR      where saved games and settings are kept\n"
           "  --cache-dir DIR     where temporary files go\n"
           "  --assets DIR        the assets folder\n"
           "  --set KEY=VALUE     override a build setting (see assets/settings.json)\n"
           "  --renderer MODE     auto, accelerated or software (default auto)\n"
           "  --headless          run without a window or sound\n"
           "  --script FILE       headless: play a script of touches and keys\n"
           "  --replay FILE       play a replay (.mwr): in the window, or headless with --dump\n"
           "  --replay-link TEXT  the same for a replay link (...#replay=...) or its fragment\n"
           "  --clip FILE         headless with --replay: write a clip of it as an animated WebP\n"
           "  --clip-range A:B    the clip's seconds of the replay (default: its last 10)\n"
           "  --seconds S         headless without a script: run S seconds\n"
           "  --dump FILE         headless: write the state as JSON\n"
           "  --screenshot FILE   headless: save a PNG of the last frame\n"
           "  --gallery FILE      render every sprite into one PNG and exit\n"
           "  --version           print the version and exit\n"
           "  --help              print this help and exit\n";
}

// An option given twice generally takes its later value, while --set and --renderer append to one
// list in the order given.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    // Takes the index by reference so that the main loop skips the value. The result is empty when
    // nothing follows, and the message is then already stored, which is why most callers warn only
    // about a value that isn't empty. The next argument is taken whatever it looks like: "--dump
    // --headless" makes "--headless" the file name.
    auto value = [&](size_t& i, const std::string& flag) -> std::string {
        const bool missing = i + 1 >= args.size();
        if (IsPathOption(flag) && (missing || args[i + 1].empty())) {
            c.errors.push_back(flag + " needs a folder name");
            // An empty argument is still there and has to be stepped over, or the loop would
            // report it as an unknown option.
            if (!missing) ++i;
            return "";
        }
        if (missing) {
            c.warnings.push_back(flag + " needs a value; ignored");
            return "";
        }
        return args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        long long n = 0;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--fps") {
            c.showFps = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--seed") {
            std::string v = value(i, a);
            // The seed is unsigned but is read as a signed number, so the limit is INT64_MAX. "-5"
            // is a whole number and so counts as out of range.
            const Whole w = ParseWhole(v, 0, INT64_MAX, n);
            if (w == Whole::Ok) {
                c.seed = static_cast<uint64_t>(n);
                // Set only for a seed that was accepted, so a refused one still leads to a random
                // seed.
                c.seedGiven = true;
            } else if (w == Whole::OutOfRange) {
                c.warnings.push_back("--seed " + v + " is out of range (0 to " + std::to_string(INT64_MAX) +
                                     "); a random seed is used");
            } else if (!v.empty()) {
                c.warnings.push_back("--seed " + v + " is not a whole number; a random seed is used");
            }
        } else if (a == "--type") {
            // Set before the value is looked at, so it says that the option was present, not that
            // its value was accepted.
            c.typeGiven = true;
            std::string v = value(i, a);
            // The int limits come first so that the cast can't change the number before
            // GameType::Find judges it.
            if (ParseInt(v, INT_MIN, INT_MAX, n) && GameType::Find(static_cast<int>(n)))
                c.gameType = static_cast<int>(n);
            else if (!v.empty())
                c.warnings.push_back("--type " + v + " is not 8, 9, 10 or 11; using 10");
        } else if (a == "--daily") {
            std::string v = value(i, a);
            // Unlike typeGiven, dailyGiven is set only once the date has been parsed.
            if (std::optional<int64_t> day = DailySeed::ParseDay(v)) {
                c.dailyDay = *day;
                c.dailyGiven = true;
            } else if (!v.empty()) {
                c.warnings.push_back("--daily " + v + " is not a date YYYY-MM-DD; ignored");
            }
        } else if (a == "--size") {
            std::string v = value(i, a);
            c.sizeGiven = ParseSize(v, c.width, c.height);
            if (!c.sizeGiven && !v.empty())
                c.warnings.push_back("--size " + v + " is not WIDTHxHEIGHT; using 540x960");
        } else if (a == "--seconds") {
            std::string v = value(i, a);
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // The test for empty text is needed because strtod leaves `end` at the terminator for
            // it, just as after a full parse. strtod also reads "inf" and "nan", which isfinite
            // refuses. Forms such as "1e3" pass as 1000, and both 0 and 86400 are allowed.
            if (!v.empty() && *end == '\0' && std::isfinite(s) && s >= 0 && s <= 86400)
                c.seconds = s;
            else if (!v.empty())
                c.warnings.push_back("--seconds " + v + " is not a number of seconds; ignored");
        } else if (a == "--scene") {
            // From here to --assets the text is stored as given; this function doesn't check that
            // a scene or file of that name exists.
            c.scene = value(i, a);
        } else if (a == "--script") {
            c.script = value(i, a);
        } else if (a == "--replay") {
            c.replay = value(i, a);
        } else if (a == "--replay-link") {
            c.replayLink = value(i, a);
        } else if (a == "--clip") {
            c.clip = value(i, a);
        } else if (a == "--clip-range") {
            c.clipRange = value(i, a);
        } else if (a == "--dump") {
            c.dump = value(i, a);
        } else if (a == "--screenshot") {
            c.screenshot = value(i, a);
        } else if (a == "--gallery") {
            c.gallery = value(i, a);
        } else if (a == "--data-dir") {
            c.dataDir = value(i, a);
        } else if (a == "--cache-dir") {
            c.cacheDir = value(i, a);
        } else if (a == "--assets") {
            c.assetsDir = value(i, a);
        } else if (a == "--renderer") {
            // Checked where the setting is read, whichever way it was given.
            if (std::string v = value(i, a); !v.empty()) c.settings.emplace_back("renderer", v);
        } else if (a == "--set") {
            std::string v = value(i, a);
            // Only the first equals sign splits, so "a=b=c" sets `a` to "b=c". "a=" sets an empty
            // value, while "=b" has no key and is refused.
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0)
                c.warnings.push_back("--set " + v + " is not KEY=VALUE; ignored");
            else
                c.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else {
            // Only the option itself is skipped. A value after it is read as the next argument, so
            // "--foo 3" gives two warnings.
            c.warnings.push_back("unknown option " + a + " ignored");
        }
    }
    return c;
}
