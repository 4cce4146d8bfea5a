/*
 * Keeps the played days in a map ordered by day number and moves it to and from one line of text.
 * Parse hands each piece between separators to ParseEntry, and Serialize writes the same form
 * back, so the limits on score and place must agree on both sides. Parse and RecordFinished both
 * end in Trim, which bounds the map. The streak counts rely on neighbouring dates being
 * neighbouring integers.
 */
#include "daily/DailyHistory.h"

#include <algorithm>
#include <charconv>

#include "shared/daily/DailySeed.h"

namespace {

constexpr char ENTRY_SEPARATOR = ';';
constexpr char FIELD_SEPARATOR = ':';
constexpr int MAX_PLACE = 1000000000;

// Writes `out` only on success. from_chars stops at the first character it can't use, so the end
// check is what refuses "12x"; a leading space or plus sign fails too.
bool ParseInt(std::string_view text, int min, int max, int& out) {
    if (text.empty()) return false;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// "YYYY-MM-DD:score:place"
bool ParseEntry(std::string_view text, int64_t& day, DailyHistory::Entry& e) {
    const size_t a = text.find(FIELD_SEPARATOR);
    // A missing first separator passes npos on to `b`, so the one test below covers both. A third
    // separator stays in the place text, where ParseInt refuses it.
    const size_t b = a == std::string_view::npos ? a : text.find(FIELD_SEPARATOR, a + 1);
    if (b == std::string_view::npos) return false;
    const std::optional<int64_t> d = DailySeed::ParseDay(text.substr(0, a));
    if (!d) return false;
    if (!ParseInt(text.substr(a + 1, b - a - 1), 0, INT32_MAX, e.score)) return false;
    if (!ParseInt(text.substr(b + 1), DailyHistory::NO_PLACE, MAX_PLACE, e.place)) return false;
    day = *d;
    return true;
}

}  // namespace

DailyHistory DailyHistory::Parse(std::string_view text) {
    DailyHistory h;
    while (!text.empty()) {
        const size_t end = std::min(text.find(ENTRY_SEPARATOR), text.size());
        int64_t day = 0;
        Entry e;
        // When a day appears twice, the later entry replaces the earlier one.
        if (ParseEntry(text.substr(0, end), day, e)) h.days[day] = e;
        // The last entry has no separator after it, so end + 1 would reach past the text without
        // the clamp.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    h.Trim();
    return h;
}

std::string DailyHistory::Serialize() const {
    std::string out;
    for (const auto& [day, e] : days) {
        if (!out.empty()) out += ENTRY_SEPARATOR;
        out += DailySeed::FormatDay(day) + FIELD_SEPARATOR + std::to_string(e.score) + FIELD_SEPARATOR +
               std::to_string(e.place);
    }
    return out;
}

bool DailyHistory::RecordFinished(int64_t day, int score) {
    if (Counted(day)) return false;
    // A negative score is stored as 0, since ParseEntry would drop the whole entry when it is read
    // back.
    days[day] = Entry{std::max(score, 0), NO_PLACE};
    Trim();
    return true;
}

bool DailyHistory::Counted(int64_t day) const {
    return days.count(day) != 0;
}

const DailyHistory::Entry* DailyHistory::Find(int64_t day) const {
    auto it = days.find(day);
    return it == days.end() ? nullptr : &it->second;
}

void DailyHistory::SetPlace(int64_t day, int place) {
    auto it = days.find(day);
    // Zero or less leaves a known place as it was. The cap is the largest place ParseEntry
    // accepts.
    if (it != days.end() && place > 0) it->second.place = std::min(place, MAX_PLACE);
}

int DailyHistory::CurrentStreak(int64_t today) const {
    // With days 10, 11 and 12 played, today 13 gives 3, and today 14 gives 0 because day 13 is
    // missing.
    int64_t day = Counted(today) ? today : today - 1;
    int run = 0;
    while (Counted(day)) {
        ++run;
        --day;
    }
    return run;
}

int DailyHistory::LongestStreak() const {
    int best = 0, run = 0;
    int64_t previous = 0;
    for (const auto& [day, e] : days) {
        // Days 3, 4, 5 and 9 give runs of 1, 2, 3 and 1, so the longest is 3.
        run = (run > 0 && day == previous + 1) ? run + 1 : 1;
        best = std::max(best, run);
        previous = day;
    }
    return best;
}

// The oldest days go first: the calendar never shows them.
void DailyHistory::Trim() {
    while (days.size() > MAX_DAYS) days.erase(days.begin());
}
