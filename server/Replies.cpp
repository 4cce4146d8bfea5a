/*
 * Builds the JSON bodies of the replies by appending to one string. Header opens the object and
 * leaves it open, so each caller adds its own members and the closing brace. Rows are not built
 * here: a tab's page brings its array ready-made, and it is copied in as it is.
 */
#include "Replies.h"

#include "JsonText.h"
#include "RowPage.h"

namespace lbserver {

namespace {

// Room for a three-tab reply's own numbers and keys around its pages.
constexpr size_t FRAME_BYTES = 256;

// Opens the reply's object: {"status":200,"message":"ok" (no closing brace).
void Header(std::string& out, int status, std::string_view message) {
    out += "{\"status\":";
    AppendJsonInt(out, status);
    out += ",\"message\":";
    AppendJsonString(out, message);
}

// A tab without a page still gets an empty array, so the key is there in either case.
void Players(std::string& out, const TabResult& tab) {
    out += "\"players\":";
    if (tab.page) {
        out += tab.page->Json();
    } else {
        out += "[]";
    }
}

void Tab(std::string& out, const TabResult& tab) {
    out += "{\"score\":";
    AppendJsonInt(out, tab.score);
    out += ",\"position\":";
    AppendJsonInt(out, tab.position);
    out += ",\"avt\":";
    AppendJsonInt(out, tab.avt);
    out += ',';
    Players(out, tab);
    out += '}';
}

// The 2 is the length of the "[]" that Players writes when there is no page.
size_t PageBytes(const TabResult& tab) {
    return tab.page ? tab.page->Json().size() : 2;
}

}  // namespace

// Names go by place, so the tabs must come in the order day, week, all time. Tabs after the third
// are left out, and with fewer the later names are missing.
std::string ThreeTabReply(const std::vector<TabResult>& tabs) {
    static const char* const NAMES[] = {"rankday", "rankweek", "rankall"};
    std::string out;
    // Adding up the pages first lets the string take its memory in one go instead of growing while
    // they are copied.
    size_t bytes = FRAME_BYTES;
    for (const TabResult& tab : tabs) bytes += PageBytes(tab);
    out.reserve(bytes);
    Header(out, 200, "ok");
    out += ",\"ranks\":{";
    for (size_t i = 0; i < tabs.size() && i < 3; ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += NAMES[i];
        out += "\":";
        Tab(out, tabs[i]);
    }
    out += "}}";
    return out;
}

std::string MoreRankReply(const TabResult& tab) {
    std::string out;
    out.reserve(FRAME_BYTES + PageBytes(tab));
    Header(out, 200, "ok");
    out += ',';
    Players(out, tab);
    out += '}';
    return out;
}

std::string OkReply() {
    return "{\"status\":200,\"message\":\"ok\"}";
}

std::string VerifiedReply() {
    return "{\"status\":200,\"message\":\"ok\",\"verified\":true}";
}

std::string ErrorReply(int status, const std::string& message) {
    std::string out;
    Header(out, status, message);
    out += '}';
    return out;
}

}  // namespace lbserver
