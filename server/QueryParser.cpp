/*
 * Turns a raw query string into a checked LeaderboardRequest or a single error message. SplitQuery
 * cuts and decodes the pairs, then a Checker reads the known parameters one after another and
 * CheckName cleans the player's name. The Checker writes into the result's own error string, where
 * the first failure stays and stops later values from being taken. The request is handed out only
 * if that string is still empty at the end. Parameters with unknown names are ignored.
 */
#include "QueryParser.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "daily/DailySeed.h"

namespace lbserver {

namespace {

constexpr size_t DATE_BYTES = 10;

// Returns -1 for a character that is no hex digit, which PercentDecode tests before combining the
// two halves.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Next code point of strict UTF-8 (no overlong forms, no surrogates, at most U+10FFFF); -1 when
// the bytes at `pos` are not one.
int32_t NextCodePoint(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // The lead byte tells how many bytes follow; 0x80 to 0xBF can only continue a character, so
    // they give -1 here.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || b0 > 0xF4 || pos + extra >= s.size()) return -1;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2 82 AC starts
    // as 0x2, becomes 0x82 and ends as 0x20AC.
    int32_t cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr int32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
    // The minimum catches overlong forms: C0 AF decodes to 0x2F, which is below 0x80 and has a
    // one-byte form.
    if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    pos += extra + 1;
    return cp;
}

// Characters that would let one name garble the rows around it.
bool IsHiddenOrControl(int32_t cp) {
    // Covers the control codes, zero-width characters and marks, direction overrides and isolates,
    // and the byte order mark.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

bool IsPlainId(std::string_view s) {
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Gives DailySeed::ParseDay the yes-or-no shape that Checker::Text takes as its validator.
bool IsDate(std::string_view s) {
    return DailySeed::ParseDay(s).has_value();
}

bool IsPrintableAscii(std::string_view s) {
    for (char c : s) {
        // Space is refused too. Bytes from 0x80 up fail whether char is signed (negative, so below
        // 0x20) or unsigned (above 0x7F).
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

// Holds references to the parameters and the error string, so both must outlive it. An empty error
// string means that nothing has failed yet.
class Checker {
public:
    Checker(const std::map<std::string, std::string>& params, std::string& error)
        : params_(params), error_(error) {}

    bool ok() const { return error_.empty(); }

    // The pointer leads into the parameter map. Null means absent, which is an error only for a
    // required name.
    const std::string* Find(const std::string& name, bool required) {
        auto it = params_.find(name);
        if (it != params_.end()) return &it->second;
        if (required) Fail(name + " is missing");
        return nullptr;
    }

    // Only digits (an optional leading '-'), within [lo, hi].
    bool Integer(const std::string& name, bool required, int64_t lo, int64_t hi, int64_t& out) {
        const std::string* text = Find(name, required);
        // An absent value or an earlier failure leaves `out` as it was, so the request keeps its
        // default.
        if (!text || !ok()) return false;
        const char* end = text->data() + text->size();
        int64_t value = 0;
        auto [ptr, ec] = std::from_chars(text->data(), end, value);
        // from_chars stops at the first character it can't use, so "12a" is caught by ptr != end.
        // A number too big for int64_t is reported here, not as out of range.
        if (text->empty() || (*text)[0] == '+' || ec != std::errc() || ptr != end) {
            return Fail(name + " must be a whole number");
        }
        if (value < lo || value > hi) {
            return Fail(name + " must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        }
        out = value;
        return true;
    }

    bool SmallInteger(const std::string& name, bool required, int lo, int hi, int& out) {
        // Starts from the current value, so a default survives the copy back when the parameter is
        // absent. The cast loses nothing, as accepted values lie between two ints.
        int64_t wide = out;
        bool found = Integer(name, required, lo, hi, wide);
        out = static_cast<int>(wide);
        return found;
    }

    bool Text(const std::string& name, bool required, size_t maxBytes, bool (*valid)(std::string_view),
              std::string& out) {
        const std::string* text = Find(name, required);
        if (!text || !ok()) return false;
        // Length is checked first, in bytes, so `valid` never sees an empty or oversized text.
        if (text->empty() || text->size() > maxBytes) {
            return Fail(name + " must be 1 to " + std::to_string(maxBytes) + " characters");
        }
        if (!valid(*text)) return Fail(name + " holds characters it may not");
        out = *text;
        return true;
    }

    // Keeps the first message only, and returns false so that a check can fail and return in one
    // statement.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

private:
    const std::map<std::string, std::string>& params_;
    std::string& error_;
};

void CheckName(Checker& check, LeaderboardRequest& request) {
    const std::string* sent = check.Find("player_name", false);
    if (!sent) return;
    // Bounds the work before cleaning: hidden characters are dropped without counting towards
    // MAX_NAME_CHARS, so that limit alone would not bound the input.
    if (sent->size() > QueryLimits::MAX_NAME_BYTES_SENT) {
        check.Fail("player_name is too long");
        return;
    }
    std::optional<std::string> clean = CleanPlayerName(*sent);
    if (!clean) {
        check.Fail("player_name is not valid UTF-8");
        return;
    }
    request.playerName = *clean;
}

}  // namespace

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else {
            // Both hex digits must exist: "%4" at the end is refused, while "%41" gives 4 * 16 + 1
            // = 65, 'A'.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
    }
    return out;
}

// Cuts at '&' and '=' before decoding, so an escaped %26 or %3D stays part of its value.
std::optional<std::map<std::string, std::string>> SplitQuery(std::string_view raw, std::string& error) {
    std::map<std::string, std::string> params;
    if (raw.size() > QueryLimits::MAX_QUERY_BYTES) {
        error = "the query is too long";
        return std::nullopt;
    }
    size_t start = 0;
    // The last pair sets start to raw.size() + 1, which ends the loop; an empty query makes one
    // pass and gives an empty map.
    while (start <= raw.size()) {
        size_t end = raw.find('&', start);
        if (end == std::string_view::npos) end = raw.size();
        std::string_view pair = raw.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        // Without '=' the whole pair is the name, and the value is empty.
        std::optional<std::string> name = PercentDecode(pair.substr(0, eq));
        std::optional<std::string> value =
            PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value) {
            error = "the query holds a malformed % escape";
            return std::nullopt;
        }
        if (params.size() >= QueryLimits::MAX_PARAMS) {
            error = "the query has too many parameters";
            return std::nullopt;
        }
        // emplace leaves an existing entry alone and reports it. Names are compared decoded, so
        // "a" and "%61" count as a repeat.
        if (!params.emplace(std::move(*name), std::move(*value)).second) {
            error = "a parameter is repeated";
            return std::nullopt;
        }
    }
    return params;
}

std::optional<std::string> CleanPlayerName(std::string_view utf8) {
    std::string out;
    size_t chars = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t from = pos;
        int32_t cp = NextCodePoint(utf8, pos);
        if (cp < 0) return std::nullopt;
        // Goes on reading past the length limit, so bad UTF-8 in the part cut off still refuses
        // the name.
        if (IsHiddenOrControl(cp) || chars >= QueryLimits::MAX_NAME_CHARS) continue;
        // Leading spaces are skipped without using up the limit, also when hidden characters stood
        // before them.
        if (cp == ' ' && out.empty()) continue;
        out.append(utf8.substr(from, pos - from));
        ++chars;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

QueryParseResult ParseLeaderboardQuery(RequestKind kind, std::string_view rawQuery) {
    QueryParseResult result;
    auto params = SplitQuery(rawQuery, result.error);
    if (!params) return result;
    Checker check(*params, result.error);
    LeaderboardRequest request;
    request.kind = kind;
    check.Text("ime", true, QueryLimits::MAX_IME_BYTES, IsPrintableAscii, request.ime);
    check.Text("name_game", true, QueryLimits::MAX_NAME_GAME_BYTES, IsPlainId, request.nameGame);
    check.Text("mode_game", false, QueryLimits::MAX_MODE_GAME_BYTES, IsPlainId, request.modeGame);
    // hasScore is true only for a score that was sent and accepted, which tells a real 0 from
    // none.
    request.hasScore =
        check.Integer("score", kind == RequestKind::SendScore || kind == RequestKind::SendReplay, 0,
                      QueryLimits::MAX_SCORE, request.score);
    request.hasAvt = check.SmallInteger("avt", false, 0, QueryLimits::MAX_AVT, request.avt);
    check.SmallInteger("take", false, 1, QueryLimits::MAX_TAKE, request.take);
    check.SmallInteger("page", kind == RequestKind::MoreRank, 0, QueryLimits::MAX_PAGE, request.page);
    check.SmallInteger("type", kind == RequestKind::MoreRank, 0, 2, request.type);
    check.SmallInteger("around", false, 0, QueryLimits::MAX_AROUND, request.around);
    // The daily board read up to this day (YYYY-MM-DD) instead of today; a hand-in's day is the
    // checker's, never this.
    if (kind != RequestKind::SendReplay) check.Text("day", false, DATE_BYTES, IsDate, request.daily);
    CheckName(check, request);
    // The caller gets either a request or an error, never a half-filled request.
    if (check.ok()) result.request = std::move(request);
    return result;
}

}  // namespace lbserver
